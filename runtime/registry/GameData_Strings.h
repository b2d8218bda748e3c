// The string table ("STRG") and the feature flags ("FEAT").
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

// STRG: count u32 image offsets, each pointing at a u32 length followed by
// the characters and a zero byte. Every entry is checked when the chunk is
// read, so String_Get never looks outside the image.
struct StringTable
{
    uint32_t count = 0;
    const uint8_t* offsets = nullptr; // count u32 image offsets, inside the image
    const uint8_t* image = nullptr;
};
extern StringTable g_Strings;

bool STRG_Load(const ChunkReader& chunk);
// Bytecode string operands are indices into this table: the text of entry
// index, or null when out of range.
const char* String_Get(uint32_t index);
// Length stored before entry index (0 when out of range).
uint32_t String_GetLength(uint32_t index);

// FEAT: the game's feature flags as texts inside the image (null entries
// for offset 0). A later chunk replaces the list.
struct FeatureList
{
    int32_t count = 0;
    const char** names = nullptr; // memory-managed array
};
extern FeatureList g_Features;

bool FEAT_Load(const ChunkReader& chunk);
void Features_Free();

// The code chunk ("CODE") and the global-init and game-end code lists
// ("GLOB", "VREN"), parsed into checked tables that point into the image.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

// One entry of the code chunk. Current layout (format 15 and above):
// name, bytecode length, locals count, a u16 whose low 13 bits are the
// argument count and top 3 bits flags, an s32 bytecode address relative to
// its own field, and the bytecode's offset within its owner entry (0 when
// the entry owns its bytecode). Older layout: name, length, bytecode.
struct CodeEntry
{
    const char* name = nullptr;
    uint32_t length = 0;             // bytes of bytecode
    uint16_t localsCount = 0;
    uint16_t argumentCount = 0;      // low 13 bits of the second u16
    uint16_t flags = 0;              // top 3 bits of the second u16
    const uint8_t* bytecode = nullptr; // [bytecode, bytecode + length) lies inside the image
    uint32_t ownerOffset = 0;        // non-zero: shares its owner's bytecode
};

struct CodeTable
{
    bool present = false;            // the file has a CODE chunk
    uint32_t count = 0;
    CodeEntry* entries = nullptr;    // memory-managed array of count entries
};
extern CodeTable g_CodeTable;

// Current-layout entry size in bytes.
constexpr uint32_t CODE_ENTRY_SIZE = 20;
constexpr uint32_t CODE_OLD_ENTRY_SIZE = 8;

bool Code_Load(const ChunkReader& chunk);
void Code_Free();

// Older-layout bytecode uses another opcode numbering: the main walk rewrites
// every entry's instructions in place into the current encoding, once per
// image. False (with a damage report) when an instruction runs past its
// entry's bytecode.
bool Code_RemapOldBytecode(uint8_t* image, uint32_t size);
// Forgets which image was rewritten (the image is being unloaded).
void Code_ForgetRemap();
// Bytes of the operand that follows an instruction word (0 when none).
uint32_t Code_OperandSize(uint32_t word);
// The current-encoding form of an older-layout instruction word.
uint32_t Code_RemapOldInstruction(uint32_t word);

// "GLOB" and "VREN": count s32 code indices, used in place. The indices are
// not checked against a code table here: the game module's code count is the
// bound, checked by whoever runs them.
struct CodeIndexList
{
    uint32_t count = 0;
    const uint8_t* indices = nullptr; // count s32 values inside the image
};
extern CodeIndexList g_GlobalInitCode;
extern CodeIndexList g_GameEndCode;

int32_t CodeIndexList_Get(const CodeIndexList& list, uint32_t i);
bool GLOB_Load(const ChunkReader& chunk);
bool VREN_Load(const ChunkReader& chunk);

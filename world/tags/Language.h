// The language tables of the game data's "LANG" chunk: entry keys and, per
// language, two names and one text per key. The runner keeps them; nothing
// looks texts up in them yet.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>
#include <vector>

struct LanguageRecord
{
    const char* firstName = nullptr;
    const char* secondName = nullptr;
    std::vector<const char*> strings; // one per entry key; null for none
};

struct LanguageTables
{
    int32_t languageCount = 0;
    int32_t entryCount = 0;
    // 0 after a read with languages and entries, else -1.
    int32_t current = -1;
    std::vector<const char*> keys;
    std::vector<LanguageRecord> languages;
};

// Texts point into the game data image.
bool Language_LoadChunk(const ChunkReader& chunk);
const LanguageTables& Language_Tables();
void Language_Free();

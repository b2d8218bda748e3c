/*
 * Validates the string table once at load and keeps it as offsets into the image, so later lookups
 * need just an index test. Feature names are instead gathered into an allocated array of pointers.
 * A failed string load leaves an empty table. Both tables depend on the image staying loaded.
 */
#include "runtime/registry/GameData_Strings.h"

#include "base/gamedata/GameData_Reader.h"
#include "base/memory/MemoryManager.h"

#include <cstring>

StringTable g_Strings;
FeatureList g_Features;

bool STRG_Load(const ChunkReader& chunk)
{
    g_Strings = StringTable{};
    uint32_t count;
    if (!chunk.U32(0, count, "string count") || !chunk.Table(4, count, 4, "string offsets"))
        return false;
    const GameDataImage& image = chunk.Image();
    const uint8_t* offsets = chunk.Data() + 4;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = GameData_ReadU32(offsets + 4 * i);
        if (!image.Contains(at, 4)) {
            GameData_ReportDamage(chunk.Tag(), "string %u: offset %u is outside the file", i, at);
            return false;
        }
        uint32_t length = image.ReadU32(at);
        // Includes the closing zero: for 5 characters at offset 100 the text fills 104 to 108 and
        // the zero must be at 109.
        if (!image.Contains(static_cast<uint64_t>(at) + 4, static_cast<uint64_t>(length) + 1) ||
            image.base[static_cast<uint64_t>(at) + 4 + length] != 0) {
            GameData_ReportDamage(chunk.Tag(), "string %u: %u characters at offset %u do not end in the file", i,
                                  length, at);
            return false;
        }
    }
    g_Strings.count = count;
    g_Strings.offsets = offsets;
    g_Strings.image = image.base;
    return true;
}

const char* String_Get(uint32_t index)
{
    if (index >= g_Strings.count)
        return nullptr;
    // Skips the 4-byte length; an empty string gives a pointer to its zero byte, not null.
    return reinterpret_cast<const char*>(g_Strings.image + GameData_ReadU32(g_Strings.offsets + 4 * index) + 4);
}

uint32_t String_GetLength(uint32_t index)
{
    if (index >= g_Strings.count)
        return 0;
    uint32_t length;
    std::memcpy(&length, g_Strings.image + GameData_ReadU32(g_Strings.offsets + 4 * index), 4);
    return length;
}

bool FEAT_Load(const ChunkReader& chunk)
{
    int32_t count;
    if (!chunk.S32(0, count, "feature count"))
        return false;
    // Must come before the casts to unsigned, which would turn -1 into 4294967295.
    if (count < 0) {
        GameData_ReportDamage(chunk.Tag(), "negative feature count %d", count);
        return false;
    }
    if (!chunk.Table(4, static_cast<uint32_t>(count), 4, "feature offsets"))
        return false;
    auto** names = static_cast<const char**>(
        MemoryManager::Alloc(sizeof(const char*) * (static_cast<uint64_t>(count) + 1), __FILE__, __LINE__, true));
    for (int32_t i = 0; i < count; ++i) {
        if (!chunk.String(4 + 4 * static_cast<uint32_t>(i), names[i], "feature name", true)) {
            MemoryManager::Free(names);
            return false;
        }
    }
    // Done after all the names are read, so an error above leaves the current list in place.
    Features_Free();
    g_Features.count = count;
    g_Features.names = names;
    return true;
}

void Features_Free()
{
    MemoryManager::Free(g_Features.names);
    g_Features = FeatureList{};
}

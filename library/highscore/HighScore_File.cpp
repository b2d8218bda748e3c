/*
 * Reads and writes the high-score table as a small binary file in the save area. Loading checks
 * the header, then hands entries one by one to the table; saving builds the whole file in memory
 * and writes it in one call. The table's changed flag links the two: saving is skipped unless it
 * is set, and both clear it.
 */
#include "library/highscore/HighScore_File.h"

#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "base/files/SaveArea.h"
#include "base/memory/MemoryManager.h"
#include "library/highscore/HighScore_Table.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
const char kFileName[] = "hiscore.dat";
const char kMagic[4] = {'H', 'I', 'S', 'C'};
// Longer names mark a damaged file.
constexpr uint32_t kMaxNameLength = 256;
constexpr uint8_t kFill = 0xF0;

// The outer modulo turns a padding of 4 into 0: length 5 needs 3 bytes, length 8 none.
uint32_t Padding(uint32_t length) { return (4 - length % 4) % 4; }

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void LoadEntries(const uint8_t* data, uint32_t size)
{
    // Entries start after the 4-byte magic and the 4-byte total. The caller has checked that size
    // is at least 8, and at never passes size, so the unsigned subtractions below cannot wrap.
    uint32_t at = 8;
    for (int position = 1; position <= kHighScoreEntries; ++position)
    {
        if (size - at < 4)
            return;
        const uint32_t length = GetU32(data + at);
        if (length > kMaxNameLength)
            return;
        // Covers the name, its padding and the score, so one check guards all the reads that
        // follow.
        const uint32_t rest = length + Padding(length) + 4;
        if (size - at - 4 < rest)
            return;
        at += 4;
        const std::string name(reinterpret_cast<const char*>(data + at), length);
        at += length + Padding(length);
        HighScore_SetEntry(position, length != 0 ? name.c_str() : nullptr, static_cast<int32_t>(GetU32(data + at)));
        at += 4;
    }
}
} // namespace

void HighScore_Load()
{
    // Without a save area (no game loaded) there is no file to look for.
    if (GetSavePrePend().empty())
        return;
    int32_t size = 0;
    uint8_t* data = LoadSave_ReadSaveFile(kFileName, &size);
    if (data == nullptr)
        return;
    // The stored total may be smaller than the file, so extra bytes at the end are accepted.
    if (size >= 8 && std::memcmp(data, kMagic, 4) == 0 && GetU32(data + 4) <= static_cast<uint32_t>(size))
    {
        LoadEntries(data, static_cast<uint32_t>(size));
        HighScore_SetChanged(false);
    }
    MemoryManager::Free(data);
}

void HighScore_Save()
{
    if (!HighScore_IsChanged())
        return;
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    // Holds the place of the total length, which is filled in once all entries are written.
    PutU32(out, 0);
    for (int position = 1; position <= kHighScoreEntries; ++position)
    {
        const char* name = HighScore_GetName(position);
        const uint32_t length = name != nullptr ? static_cast<uint32_t>(std::strlen(name)) : 0;
        PutU32(out, length);
        out.insert(out.end(), name, name + length);
        out.insert(out.end(), Padding(length), kFill);
        PutU32(out, name != nullptr ? static_cast<uint32_t>(HighScore_GetValue(position)) : 0);
    }
    const uint32_t total = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<uint8_t>(total >> (8 * i));
    LoadSave_WriteSaveFileOrWarn(kFileName, out.data(), static_cast<int32_t>(total));
    HighScore_SetChanged(false);
}

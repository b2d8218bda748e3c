/*
 * Keeps the high scores in a fixed array in static storage, ordered best first, with a flag
 * telling whether the table has changed. Positions count from 1 outside and are mapped to array
 * indexes by Entry. Only adding a score sets the flag by itself; other callers set or clear it
 * explicitly.
 */
#include "library/highscore/HighScore_Table.h"

#include <array>
#include <optional>
#include <string>

namespace
{
struct HighScoreEntry
{
    std::optional<std::string> name;
    int32_t score = 0;
};

std::array<HighScoreEntry, kHighScoreEntries> s_table;
bool s_changed = false;

const char kDefaultName[] = "<nobody>";

HighScoreEntry* Entry(int position)
{
    return (position >= 1 && position <= kHighScoreEntries) ? &s_table[position - 1] : nullptr;
}
} // namespace

void HighScore_Clear()
{
    for (HighScoreEntry& entry : s_table)
        entry = {kDefaultName, 0};
}

void HighScore_Add(const char* name, int32_t score)
{
    for (int p = 0; p < kHighScoreEntries; ++p)
    {
        // Equal scores are passed over, so adding 40 to 50, 40, 40, 30 lands at position 4.
        if (s_table[p].score >= score)
            continue;
        // Moves from the bottom up, so each entry is shifted before its slot is overwritten.
        for (int q = kHighScoreEntries - 1; q > p; --q)
            s_table[q] = std::move(s_table[q - 1]);
        s_table[p] = {std::string(name != nullptr ? name : ""), score};
        s_changed = true;
        return;
    }
}

// The pointer refers to the table's own string and holds only until that entry changes.
const char* HighScore_GetName(int position)
{
    const HighScoreEntry* entry = Entry(position);
    return entry != nullptr && entry->name.has_value() ? entry->name->c_str() : nullptr;
}

int32_t HighScore_GetValue(int position)
{
    const HighScoreEntry* entry = Entry(position);
    return entry != nullptr ? entry->score : 0;
}

void HighScore_SetEntry(int position, const char* name, int32_t score)
{
    if (HighScoreEntry* entry = Entry(position))
    {
        entry->name = name != nullptr ? std::optional<std::string>(name) : std::nullopt;
        entry->score = score;
    }
}

bool HighScore_IsChanged() { return s_changed; }

void HighScore_SetChanged(bool changed) { s_changed = changed; }

void HighScore_FreeAll()
{
    for (HighScoreEntry& entry : s_table)
        entry = {};
}

// The runner's table of the ten best scores, position 1 best. Each entry has
// a score and a player name, which may be absent (an entry loaded without
// one).
#pragma once

#include <cstdint>

inline constexpr int kHighScoreEntries = 10;

// Every name becomes "<nobody>" and every score 0; the changed flag stays.
void HighScore_Clear();
// Inserts above the first entry with a lower score (equal scores keep their
// places above it); the last entry drops out. Nothing happens when no entry
// is lower. Marks the table changed.
void HighScore_Add(const char* name, int32_t score);
// The name at position 1-10; null for an entry without a name or a position
// outside the table.
const char* HighScore_GetName(int position);
// The score at position 1-10; 0 outside the table.
int32_t HighScore_GetValue(int position);
// Sets position 1-10 as loaded from a file: a null name is an entry without
// one. Leaves the changed flag.
void HighScore_SetEntry(int position, const char* name, int32_t score);
bool HighScore_IsChanged();
void HighScore_SetChanged(bool changed);
void HighScore_FreeAll();

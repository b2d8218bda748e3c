// The background table: backgrounds and tilesets by asset index, with their
// names. The "BGND" reader (Background_LoadChunk) and Background_FreeAll are
// declared with the other chunk readers in world/rooms/Room_LoadChunks.h.
#pragma once

#include <cstdint>

class CBackground;

void Background_ResetAll();
int32_t Background_Count();
// Null when the index is negative or past the end (or the slot is empty).
CBackground* Background_Data(int32_t index);
bool Background_Exists(int32_t index);
// The name, or "<undefined>" when out of range or empty.
const char* Background_Name(int32_t index);
// The first present background named exactly so; -1 when none.
int32_t Background_Find(const char* name);

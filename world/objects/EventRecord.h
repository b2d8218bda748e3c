// The event records of the game data: an entry {s32 subtype, u32 unused,
// u32 offset of its action record} whose action record (36 bytes) holds
// the code index at +32. Object events and timeline moments name them.
#pragma once

#include "base/gamedata/GameData_Reader.h"

class CCode;

struct EventRecord
{
    int32_t subtype;
    CCode* code; // null when the game has no code
};

// The record at an image offset; false (damage reported, what naming the
// record) when the entry or its action record lies outside the file.
bool EventRecord_Read(const ChunkReader& chunk, uint32_t entryOffset, const char* what, EventRecord* out);

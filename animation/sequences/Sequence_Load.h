// The sequences chunk ("SEQN"): one sequence per record with its playback
// settings, message-event and moment keys, track tree and event-function
// table; and the binding of the named script functions once the game's
// functions are known.
#pragma once

#include "base/gamedata/GameData_Reader.h"

class AssetRecordCursor;
class CSequence;

// Reads every record into the sequence table; false with a damage report
// for a malformed chunk.
bool Sequence_LoadChunk(const ChunkReader& chunk);
// Fills one sequence from its record at the cursor; false when malformed.
bool Sequence_ReadRecord(CSequence* sequence, AssetRecordCursor& cursor);
// The sequence a sprite record owns, read from its record at an image
// offset and held by the collector's root container (outside the table).
CSequence* Sequence_ReadSpriteSequence(const ChunkReader& chunk, uint32_t imageOffset);
// Turns the event functions and moment script names of the loaded
// sequences into method values; always true.
bool Sequence_BindEventFunctions();
// Empties the sequence, instance and curve tables and the pending events.
void Sequence_FreeAll();

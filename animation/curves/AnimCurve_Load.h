// The animation curves chunk ("ACRV") and the curve records that sequence
// tracks embed.
#pragma once

#include "base/gamedata/GameData_Reader.h"

class AssetRecordCursor;
class CAnimCurve;

// Reads every curve into the curve table (slots 0, 1, 2... in file order);
// false with a damage report for a malformed chunk.
bool AnimCurve_LoadChunk(const ChunkReader& chunk);
// A curve record at the cursor ({u32 unused, i32 channel count, channels}):
// in the curve table (inTable) or standalone with index -1. Null when the
// record is malformed.
CAnimCurve* AnimCurve_ReadRecord(AssetRecordCursor& cursor, bool inTable);

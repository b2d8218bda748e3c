// The timelines chunk ("TMLN"): a table of record offsets by timeline
// index (0 for an empty slot); each record holds the name and the moments,
// each a step and the offset of its event record.
#pragma once

#include "base/gamedata/GameData_Reader.h"

// Fills the timeline table; false with a damage report for a malformed chunk.
bool TimeLine_LoadChunk(const ChunkReader& chunk);

// Reader of the extensions chunk ("EXTN") in the header pre-pass. Every text of the chunk is copied,
// so the packages outlive the loaded image.
#pragma once

#include "base/gamedata/GameData_Reader.h"

// Builds the package array from the chunk; false when the chunk is damaged.
bool Extension_LoadChunk(const ChunkReader& chunk);

// Readers of the timelines ("TMLN"), sequences ("SEQN") and animation curves
// ("ACRV") chunks (particle assets: particles/ParticleAssets.h).
// Chunk readers get the chunk inside the loaded image with checked reads;
// records must stay in the image (pointers, not copies).
// Not read yet: every reader accepts its chunk and keeps nothing.
#pragma once

#include "runner/Runner/GameData_Reader.h"

#include <cstdint>

bool Timeline_LoadChunk(const ChunkReader& chunk);
void Timeline_FreeAll();
bool Sequence_LoadChunk(const ChunkReader& chunk);
bool AnimCurve_LoadChunk(const ChunkReader& chunk);

// Readers of the particle emitters ("PSEM") and particle systems ("PSYS")
// chunks.
// Chunk readers get the chunk inside the loaded image with checked reads;
// records must stay in the image (pointers, not copies).
// Not read yet: every reader accepts its chunk and keeps nothing.
#pragma once

#include "runner/Runner/GameData_Reader.h"

#include <cstdint>

bool ParticleEmitter_LoadChunk(const ChunkReader& chunk);
bool ParticleSystem_LoadChunk(const ChunkReader& chunk);
void ParticleShapes_Create();

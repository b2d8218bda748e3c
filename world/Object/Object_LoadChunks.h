// Readers of the paths ("PATH") and objects ("OBJT") chunks and the
// object and path tables they fill.
// Chunk readers get the chunk inside the loaded image with checked reads;
// records must stay in the image (pointers, not copies).
// Paths are not read yet: their reader accepts the chunk and keeps nothing.
#pragma once

#include "runner/Runner/GameData_Reader.h"

#include <cstdint>

bool Path_LoadChunk(const ChunkReader& chunk);
void Path_FreeAll();
bool Object_LoadChunk(const ChunkReader& chunk);
void Object_FreeAll();

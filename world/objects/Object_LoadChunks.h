// The reader of the objects ("OBJT") chunk and the object table it fills.
// Chunk readers get the chunk inside the loaded image with checked reads;
// records must stay in the image (pointers, not copies).
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

bool Object_LoadChunk(const ChunkReader& chunk);
void Object_FreeAll();

// Readers of the shaders ("SHDR") and filters and effects ("FEDS") chunks.
// Chunk readers get the chunk inside the loaded image with checked reads;
// shader records stay in the image (pointers, not copies), effect
// descriptions are parsed into records of their own.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

bool Shader_LoadChunk(const ChunkReader& chunk);
bool Effects_LoadChunk(const ChunkReader& chunk);

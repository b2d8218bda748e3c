// Readers of the shaders ("SHDR") and filters and effects ("FEDS") chunks.
// Chunk readers get the chunk inside the loaded image with checked reads;
// records must stay in the image (pointers, not copies).
// Effects are not read yet: their reader accepts the chunk and keeps nothing.
#pragma once

#include "runner/Runner/GameData_Reader.h"

#include <cstdint>

bool Shader_LoadChunk(const ChunkReader& chunk);
bool Effects_LoadChunk(const ChunkReader& chunk);

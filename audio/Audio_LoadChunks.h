// Readers of the sounds ("SOND"), audio groups ("AGRP") and embedded audio
// ("AUDO") chunks.
// Chunk readers get the chunk inside the loaded image with checked reads;
// records must stay in the image (pointers, not copies).
// Not read yet: every reader accepts its chunk and keeps nothing.
#pragma once

#include "runner/Runner/GameData_Reader.h"

#include <cstdint>

bool Audio_Load(const ChunkReader& chunk);
bool AudioGroup_Load(const ChunkReader& chunk);
bool Audio_WAVs(const ChunkReader& chunk);

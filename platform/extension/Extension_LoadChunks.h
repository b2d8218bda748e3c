// Reader of the extensions chunk ("EXTN") in the header pre-pass.
// Chunk readers get the chunk inside the loaded image with checked reads;
// records must stay in the image (pointers, not copies).
// Not read yet: every reader accepts its chunk and keeps nothing.
#pragma once

#include "runner/Runner/GameData_Reader.h"

#include <cstdint>

bool Extension_LoadChunk(const ChunkReader& chunk);
void Extension_SetupAll();

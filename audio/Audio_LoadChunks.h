// Readers of the sounds ("SOND"), audio groups ("AGRP") and embedded audio
// ("AUDO") chunks. Records stay in the loaded image: sounds point at their
// audio data there.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

// The sound list: a count, then image offsets of sound records (0: no sound).
bool Audio_Load(const ChunkReader& chunk);
// The audio group names: a count, then image offsets of group records that
// start with the image offset of the name.
bool AudioGroup_Load(const ChunkReader& chunk);
// A count, then image offsets of audio entries (a u32 byte count and the
// bytes); each sound of the default group takes the entry its record names.
bool Audio_WAVs(const ChunkReader& chunk);

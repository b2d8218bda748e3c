// The file of an audio group: 8 bytes the loader skips, the tag "AUDO", a
// non-zero length, then an entry count and entry offsets counted from the
// file's start; each entry is a u32 byte count and the bytes.
#pragma once

#include <cstdint>

// The tag and length are right.
bool AudioGroupFile_IsValid(const uint8_t* data, int32_t size);
// Each sound of the group takes the entry its audio data index names; an
// entry that does not lie inside the file gives the sound no data.
void AudioGroupFile_BindSounds(const uint8_t* data, int32_t size, int32_t group);

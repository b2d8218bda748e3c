// Buffer sounds: sounds made from a stretch of a script byte buffer. Their
// ids are 100000 + slot; each holds a reference on its byte buffer.
#pragma once

#include "base/containers/cArray.h"

#include <cstdint>

class cAudio_Sound;

extern cOwningArrayDelete<cAudio_Sound*> g_AudioBufferSounds;

// format: buffer data kind 1 (u8) or 4 (s16); channels: 0 mono, 1 stereo,
// 2 positioned (mono). A length of 0 takes the rest of the used data.
// Returns the id, or -1 after a message.
int32_t Audio_CreateBufferSound(int32_t buffer, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels);
// Stops its voices, drops the byte buffer's reference and deletes the
// sound: 1, or 0 for an id that names no buffer sound.
int32_t Audio_FreeBufferSound(int32_t id);
// The id of the buffer sound whose mixer buffer this is, or -1.
int32_t Audio_FindBufferSound(uint32_t mixerBuffer);

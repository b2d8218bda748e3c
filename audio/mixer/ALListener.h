// Listener operations of the mixer layer.
#pragma once

#include <cstdint>

// AL_GAIN (>= 0, else AL_INVALID_VALUE).
void alListenerf(uint32_t param, float value);
// AL_POSITION or AL_VELOCITY.
void alListener3f(uint32_t param, float x, float y, float z);
// AL_POSITION, AL_VELOCITY (3 values), AL_GAIN (1), AL_ORIENTATION (6: at
// then up).
void alListenerfv(uint32_t param, const float* values);

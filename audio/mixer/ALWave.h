// Buffers from RIFF WAVE images (PCM, 8 or 16 bits, mono or stereo).
#pragma once

#include <cstdint>

// Creates a buffer that references the image's sample data (the image must
// outlive the buffer); returns its id, or 0 when the image is not usable.
uint32_t alBufferFromWave(const void* image, int32_t size);

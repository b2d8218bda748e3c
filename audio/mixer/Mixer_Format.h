// Shape of the mixer layer's sample formats.
#pragma once

#include <cstdint>

// Channels of a format; 0 for a value that is no format.
uint32_t Mixer_ChannelCount(uint32_t format);
// Bytes of one sample of one channel; 0 for a value that is no format.
uint32_t Mixer_BytesPerSample(uint32_t format);
// Buffers take the mono and stereo formats only.
bool Mixer_IsBufferFormat(uint32_t format);

// Turns one packet of a recording stream into 16-bit mono samples at
// 16000 Hz (16-bit mono streams pass at their own rate).
#pragma once

#include <cstdint>

constexpr uint32_t kCaptureScratchSamples = 2048;

// in holds frames x channels samples of bitsPerSample bits (32 = float) at
// rate Hz; out has room for kCaptureScratchSamples samples. Returns the
// samples written, 0 for an unhandled format or a packet whose result
// would not fit.
uint32_t Capture_ConvertPacket(const void* in, uint32_t frames, uint32_t channels, uint32_t bitsPerSample,
                               uint32_t rate, int16_t* out);

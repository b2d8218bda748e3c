// The packed texture-page formats: "fioq" (a byte-oriented operation stream
// of indexed, run, difference and literal pixels) and "2zoq" (a "fioq" image
// packed with bzip2). Both decode to 4 bytes per pixel, red first.
#pragma once

#include <cstdint>

constexpr uint32_t kPackedMagicFioq = 0x716F6966; // "fioq"
constexpr uint32_t kPackedMagic2zoq = 0x716F7A32; // "2zoq"
constexpr uint32_t kPackedHeaderSize = 12;

// Width and height from the 16-bit header fields; false when the data is
// shorter than those fields.
bool PackedImage_GetSize(const uint8_t* data, uint32_t length, int* width, int* height);

// A new pixel block (memory manager) of width x height x 4 bytes, or null when
// the data is not a complete packed image.
uint8_t* PackedImage_Decode(const uint8_t* data, uint32_t length, int* width, int* height);

// Runs a "fioq" operation stream into pixelCount pixels; false when the
// stream ends before every pixel is written.
bool PackedImage_RunStream(const uint8_t* stream, uint64_t length, uint8_t* out, uint64_t pixelCount);

// JPEG decoding through libjpeg from memory into 4 bytes per pixel (red,
// green, blue, alpha): grey and colour images become opaque RGBA, four-channel
// (CMYK) images are copied unchanged.
#pragma once

#include <cstdint>

// Output width and height after reading the header; false when the data is
// not a readable JPEG.
bool JPEG_GetSize(const uint8_t* data, uint32_t length, int* width, int* height);

// A new pixel block (memory manager) of width x height x 4 bytes, or null. A
// libjpeg fatal error is printed on the console and gives null; data that
// ends early decodes as if it ended with an end-of-image marker.
uint8_t* JPEG_Decode(const uint8_t* data, uint32_t length, int* width, int* height);

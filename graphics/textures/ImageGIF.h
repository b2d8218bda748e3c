// GIF decoding through giflib: the first image, placed on the logical screen,
// into 4 bytes per pixel (red, green, blue, alpha).
#pragma once

#include <cstdint>

// Logical-screen width and height; false when giflib cannot open the data.
bool GIF_GetSize(const uint8_t* data, uint32_t length, int* width, int* height);

// A new pixel block (memory manager) of the logical-screen size, or null. The
// first image sits at its offset; screen pixels it does not cover and pixels
// of the transparent index have alpha 0. With bleed set, transparent pixels
// take the average colour of their opaque neighbours. The flag is ignored.
uint8_t* GIF_Decode(const uint8_t* data, uint32_t length, int* width, int* height, bool flag, bool bleed);

// Gives transparent pixels the average colour of the opaque pixels of their
// 3 x 3 neighbourhood (row order, in place); alpha is unchanged.
void GIF_BleedTransparent(uint8_t* pixels, int width, int height);

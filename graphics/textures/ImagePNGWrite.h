// Writing 32-bit pixels (red, green, blue, alpha in memory) as 8-bit RGBA PNG.
#pragma once

#include <cstdint>

// The PNG file image in a new memory-manager block, its size in *size; null
// on failure (printing the stage that failed).
uint8_t* PNG_Encode(const uint8_t* pixels, int width, int height, uint64_t* size);

// Writes the pixels as a PNG file named in the save area, creating its
// folders; 1 on success, 0 on failure.
int write_png_file(const char* name, const uint8_t* pixels, int width, int height);

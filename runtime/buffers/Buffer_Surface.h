// Pixel sizes of the surface formats that buffer transfers move.
#pragma once

#include <cstdint>

// Bytes per pixel of a surface format number; 1 for unknown formats.
int32_t Surface_BytesPerPixel(int32_t format);

// Surface pixels to memory and back: rectangles read through staging
// textures (pixel queries, PNG saving, buffers, screenshots into bitmaps),
// rectangles written from memory, and the screen texture read.
#pragma once

#include <cstdint>

class TBitmap;
struct TextureRecord;

// A new zeroed block (MemoryManager::Free it) of width x height pixels of
// the texture's format covering exactly the requested rectangle; the part
// inside the texture is read back, the rest stays 0. Null when nothing of
// the rectangle lies inside or the read-back fails. The copied size inside
// the texture is given back when asked.
uint8_t* GR_Surface_ReadRect(TextureRecord* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t* copiedWidth, int32_t* copiedHeight);
uint8_t* GR_Surface_Read(TextureRecord* texture, int32_t x, int32_t y, int32_t width, int32_t height);
// Uploads tightly packed rows into the texture at (x, y), clipped to it.
void GR_Surface_WriteRect(const uint8_t* pixels, TextureRecord* texture, int32_t x, int32_t y, int32_t width,
                          int32_t height);
// The rectangle of the screen render texture, with its format code.
uint8_t* Graphics_ReadScreenPixels(int32_t width, int32_t height, int32_t x, int32_t y, int32_t* widthOut,
                                   int32_t* heightOut, int32_t* formatOut);
// The rectangle of an rgba8unorm surface as a new 32-bit bitmap; null for
// other formats, an absent surface or without a device.
TBitmap* GR_Surface_Screenshot_Part(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);

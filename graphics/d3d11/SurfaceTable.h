// The render surfaces that scripts name by id, as the buffer transfers see
// them. The surface table is not built yet: no id names a surface, and the
// transfers find nothing to read or write.
#pragma once

#include <cstdint>

// True when the id names a surface that has a texture.
bool GR_Surface_Exists(int32_t surface);
// Size in pixels; -1 for an id that names no surface.
int32_t GR_Surface_GetWidth(int32_t surface);
int32_t GR_Surface_GetHeight(int32_t surface);
// The surface texture's format number.
int32_t GR_Surface_GetFormat(int32_t surface);
// A new memory block (MemoryManager::Free it) of the rectangle, clipped to
// the surface, as tightly packed rows; null when nothing was read.
uint8_t* GR_Surface_ReadRect(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height);
// Uploads tightly packed rows into the surface's texture at (x, y).
void GR_Texture_WriteRect(const uint8_t* pixels, int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height);

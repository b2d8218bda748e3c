// Reads pixels of device textures back to memory.
#pragma once

#include <cstdint>

class GpuTexture2D;
struct TextureRecord;

// A new block (MemoryManager::Free it) of the rectangle of a device texture
// as tightly packed rows of 4 bytes per texel, top row first; null when the
// rectangle does not lie within the texture, there is no device or the copy
// fails.
uint8_t* Graphics_ReadDeviceRect(GpuTexture2D* source, int32_t x, int32_t y, int32_t width, int32_t height);
// The same for a texture record, whose device copy is made first when it
// has none yet.
uint8_t* Graphics_ReadTextureRect(TextureRecord* texture, int32_t x, int32_t y, int32_t width, int32_t height);

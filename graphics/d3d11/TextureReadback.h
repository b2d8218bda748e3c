// Reads pixels of a texture record's device texture back to memory.
#pragma once

#include <cstdint>

struct TextureRecord;

// A new block (MemoryManager::Free it) of the rectangle as tightly packed
// rows of 4 bytes per texel, top row first (the device copy is made first
// when the texture has none yet); null when the rectangle does not lie
// within the texture, there is no device or the copy fails.
uint8_t* Graphics_ReadTextureRect(TextureRecord* texture, int32_t x, int32_t y, int32_t width, int32_t height);

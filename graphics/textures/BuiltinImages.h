// The table of images the runner carries in its own data, present without
// any game data file: the particle shapes, the debug overlay's bitmap font and
// a pointer image. A table is a little-endian count, count pairs of (size,
// offset from the table's start), then the images, each a PNG file or a
// "RAW " image (width, height, 0, then RGBA pixels).
#pragma once

#include <cstdint>

struct TextureRecord;

// Remembers the table; its extent is its start plus the sum of the sizes.
void EmbeddedImage_Register(const uint8_t* table);
// A texture from image `index`; any index outside the table asks the
// graphics back end for a texture without data, which gives none.
TextureRecord* EmbeddedImage_CreateTexture(int32_t index);
// True when the pointer lies within the registered table: such memory is
// never freed with a texture.
bool EmbeddedImage_Contains(const void* pointer);

// A glyph record: 16 bytes followed by its kerning pairs, little-endian, the
// same layout in the game data file and at run time (records of data-file
// fonts are used in place, so they may sit at any byte offset).
#pragma once

#include <cstdint>

struct __attribute__((packed)) FontKerning
{
    uint16_t preceding; // the character that comes just before the glyph
    int16_t amount;     // advance adjustment in pixels
};

struct __attribute__((packed)) FontGlyph
{
    uint16_t character; // UTF-16 code unit
    int16_t x, y;       // image position (FreeType fonts: on the cache page, -1 while not cached)
    int16_t width;      // image width; sprite fonts: the frame to draw
    int16_t height;     // image height; sprite fonts: the sprite height
    int16_t shift;      // horizontal advance
    int16_t offset;     // x offset of the image from the pen
    int16_t kerningCount;

    const FontKerning* Kerning() const { return reinterpret_cast<const FontKerning*>(this + 1); }
    FontKerning* Kerning() { return reinterpret_cast<FontKerning*>(this + 1); }
};
static_assert(sizeof(FontGlyph) == 16);
static_assert(sizeof(FontKerning) == 4);

// The pair for the preceding character, or null (binary search; pairs are
// sorted by character).
const FontKerning* FontGlyph_FindKerning(const FontGlyph* glyph, uint32_t preceding);
// Orders glyph pointers by character code (qsort comparator).
int FontGlyph_Compare(const void* a, const void* b);

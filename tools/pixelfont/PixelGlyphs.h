// The project's pixel font: glyphs of up to 5 x 7 pixels over the baseline
// and two rows below it for descenders. The demo game's pictures draw their
// block letters with it, and make_pixel_font writes it as the game's Latin
// font file, so text stays crisp at whole scales (no grey edge pixels).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

constexpr int PIXEL_GLYPH_COLUMNS = 5;
constexpr int PIXEL_GLYPH_ASCENT = 7;
constexpr int PIXEL_GLYPH_DESCENT = 2;
constexpr int PIXEL_GLYPH_ROWS = PIXEL_GLYPH_ASCENT + PIXEL_GLYPH_DESCENT;

struct PixelGlyph
{
    char32_t c;
    std::array<uint8_t, PIXEL_GLYPH_ROWS> rows; // top first; bit 4 is the leftmost column
    uint8_t width;                              // 0: the inked columns, trimmed on both sides
};

// The columns a glyph takes in proportional text.
struct PixelGlyphSpan
{
    int first, width;
};

// Every glyph: printable ASCII from the space to '~', and the four arrows
// that name the arrow keys.
std::span<const PixelGlyph> PixelGlyph_All();
// The glyph of c, or null.
const PixelGlyph* PixelGlyph_Find(char32_t c);
PixelGlyphSpan PixelGlyph_Span(const PixelGlyph& glyph);
// The font as a BDF file whose single strike is pixelSize pixels per em
// (the size FreeType is asked for), a pixel between glyphs.
std::string PixelFont_Bdf(int pixelSize);

/*
 * Holds the glyph bitmaps in one constant table and derives from it the column spans and a
 * complete BDF font. PixelGlyph_Span decides which columns a glyph takes, and BdfGlyph uses that
 * one answer for the advance, the bounding box and the bitmap shift, so the three agree.
 * PixelFont_Bdf writes the header and properties, then appends the glyphs in table order. Nothing
 * here keeps state between calls, so they may come in any order.
 */
#include "tools/pixelfont/PixelGlyphs.h"

#include <algorithm>
#include <cstdio>

namespace {

// Capitals and digits fill the five columns (digits keep them all, so that
// numbers stay in place as they count); the rest take their inked columns,
// but the space and the colon, whose dots stand two columns in so that a
// clock's colon stays clear of the minutes before it.
constexpr PixelGlyph kGlyphs[] = {
    {' ', {0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
    {'A', {14, 17, 17, 31, 17, 17, 17, 0, 0}, 0},
    {'B', {30, 17, 17, 30, 17, 17, 30, 0, 0}, 0},
    {'C', {14, 17, 16, 16, 16, 17, 14, 0, 0}, 0},
    {'D', {30, 17, 17, 17, 17, 17, 30, 0, 0}, 0},
    {'E', {31, 16, 16, 30, 16, 16, 31, 0, 0}, 0},
    {'F', {31, 16, 16, 30, 16, 16, 16, 0, 0}, 0},
    {'G', {14, 17, 16, 23, 17, 17, 15, 0, 0}, 0},
    {'H', {17, 17, 17, 31, 17, 17, 17, 0, 0}, 0},
    {'I', {14, 4, 4, 4, 4, 4, 14, 0, 0}, 0},
    {'J', {7, 2, 2, 2, 2, 18, 12, 0, 0}, 0},
    {'K', {17, 18, 20, 24, 20, 18, 17, 0, 0}, 0},
    {'L', {16, 16, 16, 16, 16, 16, 31, 0, 0}, 0},
    {'M', {17, 27, 21, 21, 17, 17, 17, 0, 0}, 0},
    {'N', {17, 25, 21, 19, 17, 17, 17, 0, 0}, 0},
    {'O', {14, 17, 17, 17, 17, 17, 14, 0, 0}, 0},
    {'P', {30, 17, 17, 30, 16, 16, 16, 0, 0}, 0},
    {'Q', {14, 17, 17, 17, 21, 18, 13, 0, 0}, 0},
    {'R', {30, 17, 17, 30, 20, 18, 17, 0, 0}, 0},
    {'S', {15, 16, 16, 14, 1, 1, 30, 0, 0}, 0},
    {'T', {31, 4, 4, 4, 4, 4, 4, 0, 0}, 0},
    {'U', {17, 17, 17, 17, 17, 17, 14, 0, 0}, 0},
    {'V', {17, 17, 17, 17, 17, 10, 4, 0, 0}, 0},
    {'W', {17, 17, 17, 21, 21, 21, 10, 0, 0}, 0},
    {'X', {17, 17, 10, 4, 10, 17, 17, 0, 0}, 0},
    {'Y', {17, 17, 10, 4, 4, 4, 4, 0, 0}, 0},
    {'Z', {31, 1, 2, 4, 8, 16, 31, 0, 0}, 0},
    {'0', {14, 17, 19, 21, 25, 17, 14, 0, 0}, 5},
    {'1', {4, 12, 4, 4, 4, 4, 14, 0, 0}, 5},
    {'2', {14, 17, 1, 2, 4, 8, 31, 0, 0}, 5},
    {'3', {31, 2, 4, 2, 1, 17, 14, 0, 0}, 5},
    {'4', {2, 6, 10, 18, 31, 2, 2, 0, 0}, 5},
    {'5', {31, 16, 30, 1, 1, 17, 14, 0, 0}, 5},
    {'6', {6, 8, 16, 30, 17, 17, 14, 0, 0}, 5},
    {'7', {31, 1, 2, 4, 8, 8, 8, 0, 0}, 5},
    {'8', {14, 17, 17, 14, 17, 17, 14, 0, 0}, 5},
    {'9', {14, 17, 17, 15, 1, 2, 12, 0, 0}, 5},
    {'!', {4, 4, 4, 4, 4, 0, 4, 0, 0}, 0},
    {'?', {14, 17, 1, 2, 4, 0, 4, 0, 0}, 0},
    {'-', {0, 0, 0, 31, 0, 0, 0, 0, 0}, 0},
    {'.', {0, 0, 0, 0, 0, 12, 12, 0, 0}, 0},
    {'a', {0, 0, 12, 2, 14, 18, 14, 0, 0}, 0},
    {'b', {16, 16, 28, 18, 18, 18, 28, 0, 0}, 0},
    {'c', {0, 0, 14, 16, 16, 16, 14, 0, 0}, 0},
    {'d', {2, 2, 14, 18, 18, 18, 14, 0, 0}, 0},
    {'e', {0, 0, 12, 18, 30, 16, 14, 0, 0}, 0},
    {'f', {12, 16, 28, 16, 16, 16, 16, 0, 0}, 0},
    {'g', {0, 0, 14, 18, 18, 18, 14, 2, 12}, 0},
    {'h', {16, 16, 28, 18, 18, 18, 18, 0, 0}, 0},
    {'i', {16, 0, 16, 16, 16, 16, 16, 0, 0}, 0},
    {'j', {8, 0, 8, 8, 8, 8, 8, 8, 16}, 0},
    {'k', {16, 16, 18, 20, 24, 20, 18, 0, 0}, 0},
    {'l', {16, 16, 16, 16, 16, 16, 16, 0, 0}, 0},
    {'m', {0, 0, 30, 21, 21, 21, 21, 0, 0}, 0},
    {'n', {0, 0, 28, 18, 18, 18, 18, 0, 0}, 0},
    {'o', {0, 0, 12, 18, 18, 18, 12, 0, 0}, 0},
    {'p', {0, 0, 28, 18, 18, 18, 28, 16, 16}, 0},
    {'q', {0, 0, 14, 18, 18, 18, 14, 2, 2}, 0},
    {'r', {0, 0, 22, 24, 16, 16, 16, 0, 0}, 0},
    {'s', {0, 0, 14, 16, 12, 2, 28, 0, 0}, 0},
    {'t', {8, 8, 28, 8, 8, 8, 4, 0, 0}, 0},
    {'u', {0, 0, 18, 18, 18, 18, 14, 0, 0}, 0},
    {'v', {0, 0, 17, 17, 10, 10, 4, 0, 0}, 0},
    {'w', {0, 0, 17, 17, 21, 21, 10, 0, 0}, 0},
    {'x', {0, 0, 18, 18, 12, 18, 18, 0, 0}, 0},
    {'y', {0, 0, 18, 18, 18, 18, 14, 2, 12}, 0},
    {'z', {0, 0, 30, 2, 12, 16, 30, 0, 0}, 0},
    {'"', {20, 20, 0, 0, 0, 0, 0, 0, 0}, 0},
    {'#', {0, 10, 31, 10, 31, 10, 0, 0, 0}, 0},
    {'$', {4, 15, 20, 14, 5, 30, 4, 0, 0}, 0},
    {'%', {25, 26, 2, 4, 8, 11, 19, 0, 0}, 0},
    {'&', {12, 18, 12, 8, 21, 18, 13, 0, 0}, 0},
    {'\'', {16, 16, 0, 0, 0, 0, 0, 0, 0}, 0},
    {'(', {8, 16, 16, 16, 16, 16, 8, 0, 0}, 0},
    {')', {16, 8, 8, 8, 8, 8, 16, 0, 0}, 0},
    {'*', {0, 4, 21, 14, 21, 4, 0, 0, 0}, 0},
    {'+', {0, 4, 4, 31, 4, 4, 0, 0, 0}, 0},
    {',', {0, 0, 0, 0, 0, 0, 8, 8, 16}, 0},
    {'/', {1, 2, 2, 4, 8, 8, 16, 0, 0}, 0},
    {':', {0, 0, 4, 0, 0, 4, 0, 0, 0}, 4},
    {';', {0, 0, 4, 0, 0, 4, 4, 8, 0}, 4},
    {'<', {2, 4, 8, 16, 8, 4, 2, 0, 0}, 0},
    {'=', {0, 0, 30, 0, 30, 0, 0, 0, 0}, 0},
    {'>', {16, 8, 4, 2, 4, 8, 16, 0, 0}, 0},
    {'@', {14, 17, 23, 21, 22, 16, 15, 0, 0}, 0},
    {'[', {24, 16, 16, 16, 16, 16, 24, 0, 0}, 0},
    {'\\', {16, 8, 8, 4, 2, 2, 1, 0, 0}, 0},
    {']', {24, 8, 8, 8, 8, 8, 24, 0, 0}, 0},
    {'^', {4, 10, 17, 0, 0, 0, 0, 0, 0}, 0},
    {'_', {0, 0, 0, 0, 0, 0, 0, 31, 0}, 0},
    {'`', {16, 8, 0, 0, 0, 0, 0, 0, 0}, 0},
    {'{', {4, 8, 8, 16, 8, 8, 4, 0, 0}, 0},
    {'|', {16, 16, 16, 16, 16, 16, 16, 16, 16}, 0},
    {'}', {16, 8, 8, 4, 8, 8, 16, 0, 0}, 0},
    {'~', {0, 0, 8, 21, 2, 0, 0, 0, 0}, 0},
    {U'\u2190', {0, 4, 8, 31, 8, 4, 0, 0, 0}, 0},   // left arrow
    {U'\u2191', {4, 14, 21, 4, 4, 4, 4, 0, 0}, 0},  // up arrow
    {U'\u2192', {0, 4, 2, 31, 2, 4, 0, 0, 0}, 0},   // right arrow
    {U'\u2193', {4, 4, 4, 4, 21, 14, 4, 0, 0}, 0},  // down arrow
};

} // namespace

std::span<const PixelGlyph> PixelGlyph_All()
{
    // The view points into the constant table, so it stays valid for the whole run. Its order is
    // the table's, not that of the character codes.
    return kGlyphs;
}

const PixelGlyph* PixelGlyph_Find(char32_t c)
{
    // The scan is linear because the table is not sorted by code: the capitals come before the
    // digits and most punctuation comes last.
    for (const PixelGlyph& g : kGlyphs)
        if (g.c == c)
            return &g;
    return nullptr;
}

PixelGlyphSpan PixelGlyph_Span(const PixelGlyph& glyph)
{
    // A fixed width counts from column 0 and skips the trimming: '1' gives {0, 5} although its ink
    // starts at column 1. The space depends on this, having no ink to measure.
    if (glyph.width != 0)
        return {0, glyph.width};
    // After the loop a bit is set when at least one row inks that column. 'I' has the rows 14 and
    // 4, which combine to 14, so columns 1 to 3 are inked and the result is {1, 3}.
    uint8_t inked = 0;
    for (uint8_t row : glyph.rows)
        inked |= row;
    int first = 0, last = PIXEL_GLYPH_COLUMNS - 1;
    // Stopping where the two ends meet keeps the width at 1 or more. A blank glyph without a fixed
    // width would come out as {4, 1}.
    while (first < last && (inked & (16 >> first)) == 0)
        ++first;
    while (last > first && (inked & (16 >> last)) == 0)
        --last;
    return {first, last - first + 1};
}

namespace {

std::string Line(const char* format, auto... values)
{
    // snprintf cuts text that does not fit in 127 characters, and the newline is added afterwards,
    // so even a cut line still ends properly. The values must match the format's specifiers, since
    // they are passed on as they are.
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return std::string(text) + "\n";
}

// One glyph: all rows from the ascent line down, each a byte in hex, the
// glyph's columns from the left.
std::string BdfGlyph(const PixelGlyph& glyph, int pixelSize)
{
    const PixelGlyphSpan span = PixelGlyph_Span(glyph);
    // The extra column is the gap to the next glyph. None is needed on the left, because the
    // bitmap is shifted to start at its first taken column.
    const int advance = span.width + 1;
    std::string out = Line("STARTCHAR U+%04X", static_cast<unsigned>(glyph.c));
    out += Line("ENCODING %u", static_cast<unsigned>(glyph.c));
    // SWIDTH is in thousandths of the em, cut to a whole number: an advance of 4 at 16 pixels
    // gives 250. pixelSize is the divisor here, so it must not be 0.
    out += Line("SWIDTH %d 0", advance * 1000 / pixelSize);
    out += Line("DWIDTH %d 0", advance);
    // The box starts at x 0, since the columns before the span are shifted out, and two rows below
    // the baseline, where the descender rows lie. All nine rows are written for each glyph, blank
    // or not, to match this height.
    out += Line("BBX %d %d 0 %d", span.width, PIXEL_GLYPH_ROWS, -PIXEL_GLYPH_DESCENT);
    out += "BITMAP\n";
    // BDF wants the leftmost pixel in bit 7. The shift by 3 takes bit 4 there, span.first more
    // pushes the skipped columns out, and the mask keeps span.width bits. For 'I' with the span
    // {1, 3}, the row 14 becomes 14 << 4 = E0 and the row 4 becomes 40. One byte is enough, as a
    // glyph has at most five columns.
    for (uint8_t row : glyph.rows)
        out += Line("%02X", (row << (3 + span.first)) & (0xFF << (8 - span.width)) & 0xFF);
    return out + "ENDCHAR\n";
}

} // namespace

std::string PixelFont_Bdf(int pixelSize)
{
    // Points at 96 dots per inch, as the runner asks FreeType for its sizes.
    const int decipoints = pixelSize * 720 / 96;
    std::string out = "STARTFONT 2.1\n";
    out += Line("FONT -brawlmark-pixel-medium-r-normal--%d-%d-96-96-p-50-iso10646-1", pixelSize, decipoints);
    // SIZE takes whole points, so a remainder of tenths is lost: 16 pixels are 120 decipoints and
    // 12 points, but 10 pixels are 75 decipoints and 7 points. POINT_SIZE below keeps the tenths.
    out += Line("SIZE %d 96 96", decipoints / 10);
    out += Line("FONTBOUNDINGBOX %d %d 0 %d", PIXEL_GLYPH_COLUMNS, PIXEL_GLYPH_ROWS, -PIXEL_GLYPH_DESCENT);
    // The count has to equal the number of property lines up to ENDPROPERTIES; change it when
    // adding or removing one.
    out += "STARTPROPERTIES 6\n";
    out += Line("PIXEL_SIZE %d", pixelSize);
    out += Line("POINT_SIZE %d", decipoints);
    out += Line("FONT_ASCENT %d", PIXEL_GLYPH_ASCENT);
    out += Line("FONT_DESCENT %d", PIXEL_GLYPH_DESCENT);
    out += "CHARSET_REGISTRY \"ISO10646\"\n";
    out += "CHARSET_ENCODING \"1\"\n";
    out += "ENDPROPERTIES\n";
    // Counted from the table itself, so a new glyph needs no change here.
    out += Line("CHARS %zu", std::size(kGlyphs));
    for (const PixelGlyph& glyph : kGlyphs)
        out += BdfGlyph(glyph, pixelSize);
    return out + "ENDFONT\n";
}

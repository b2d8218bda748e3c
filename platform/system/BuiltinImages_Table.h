// The runner's own image table (see BuiltinImages.h): 17 images, drawn once
// on first use. 0 an opaque white square; 1 to 14 the 64 x 64 particle
// shapes (dot, disk, square, line, star, circle, ring, sphere, flare, spark,
// explosion, cloud, smoke, snowflake), white with the shape in the alpha;
// 15 the 256 x 128 debug font (the codes 32 to 126 at twice 5 x 7 pixels in
// 12 x 16 cells, 21 a row from the top left); 16 a 64 x 64 PNG arrow pointer.
#pragma once

#include <cstdint>

const uint8_t* BuiltinImages_Table();

// The debug font's image in the table, and where a code's glyph cell lies in
// it (its width is the code's advance); false for codes it does not have.
constexpr int32_t kDebugFontImage = 15;
struct DebugFontGlyph
{
    int32_t x, y, width, height;
};
bool BuiltinImages_DebugGlyph(int32_t code, DebugFontGlyph* glyph);

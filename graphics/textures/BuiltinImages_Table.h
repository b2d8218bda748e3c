// The runner's own image table (see BuiltinImages.h): 17 images, drawn once
// on first use. 0 an opaque white square; 1 to 14 the 64 x 64 particle
// shapes (dot, disk, square, line, star, circle, ring, sphere, flare, spark,
// explosion, cloud, smoke, snowflake), white with the shape in the alpha;
// 15 the 256 x 128 debug font (graphics/debug/DebugFontData.h); 16 a 64 x 64
// PNG arrow pointer.
#pragma once

#include <cstdint>

const uint8_t* BuiltinImages_Table();

// The debug font's image in the table, and where a code's glyph box lies in
// it (its width is the code's advance; code 137 has an empty box); false for
// codes below 32 and above 137.
constexpr int32_t kDebugFontImage = 15;
struct DebugFontGlyph
{
    int32_t x, y, width, height;
};
bool BuiltinImages_DebugGlyph(int32_t code, DebugFontGlyph* glyph);

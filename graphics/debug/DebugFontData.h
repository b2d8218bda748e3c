// The debug overlay's bitmap font, made at build time from a packaged font by
// tools/debugfont/make_debug_font: a 256 x 128 coverage map (one byte a
// pixel, 255 fully inked) and the glyph boxes of the character codes 32 to
// 136 in it, followed by an all-zero entry for code 137. A box's width is
// also the character's advance.
#pragma once

#include <cstdint>

constexpr int32_t kDebugFontWidth = 256;
constexpr int32_t kDebugFontHeight = 128;
constexpr int32_t kDebugFontFirstCode = 32;
constexpr int32_t kDebugFontLastCode = 137;
constexpr int32_t kDebugFontGlyphCount = kDebugFontLastCode - kDebugFontFirstCode + 1;

extern const uint8_t g_DebugFontCoverage[kDebugFontWidth * kDebugFontHeight];
// x, y, width, height of each code's box.
extern const uint8_t g_DebugFontGlyphs[kDebugFontGlyphCount][4];

// Drawing for the debug overlays, in window pixels: the overlay's own
// screen-space state, flat rectangles and text in the built-in debug font
// (graphics/debug/DebugFontData.h). Colours are vertex colours, 0xAABBGGRR.
// Without a graphics device the text functions only measure.
#pragma once

#include <cstdint>

struct TextureRecord;

// Height of an overlay line: the height of the '@' glyph + 2; set when the
// overlay starts.
extern float g_DebugLineHeight;

// Saves the render states, texture and matrices the overlay changes and sets
// up pixel coordinates over the back buffer with the font bound; End puts
// everything back.
void DebugDraw_Begin();
void DebugDraw_End();

void DebugDraw_FillRect(float x, float y, float width, float height, uint32_t colour);
// At most n characters from whole pixels; a tab moves on to the next
// multiple of 64, codes below 32 and above 137 draw nothing and do not
// advance. Returns the width drawn.
int32_t DebugFont_DrawText(float x, float y, float xscale, float yscale, uint32_t colour, const char* text,
                           int32_t n);
// Formatted into 2048 characters and drawn at scale 1; returns the width.
int32_t DebugDraw_Text(float x, float y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Centred in a line of the given width.
void DebugDraw_TextCentred(float y, float width, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Drawn in the outline colour one pixel off diagonally four times, then in
// the colour; returns the width + 2 (0 for a null format).
float DebugDraw_TextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// The sum of the advances of the first n characters (0x7FFFFFFF: all).
int32_t DebugFont_StringWidth(const char* text, int32_t n);
// The debug font's texture, made from the runner's image table on first use;
// released with the graphics device.
TextureRecord* DebugFont_Texture();
void DebugFont_Release();

// Drawing for the debug overlays: flat rectangles and outlined text in the
// built-in debug font, in pixels of the overlay. Colours are 0xAABBGGRR.
#pragma once

#include <cstdint>

struct TextureRecord;

// Height of an overlay line; the overlay sets it from its font before it
// draws.
extern float g_DebugLineHeight;

void DebugDraw_FillRect(float x, float y, float width, float height, uint32_t colour);
// Draws the formatted line outlined; returns its width + 2.
float DebugDraw_TextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Width in pixels of the first n characters (0x7FFFFFFF: all of them).
int32_t DebugFont_StringWidth(const char* text, int32_t n);
// The debug font's texture, made from the runner's image table on first use;
// released with the graphics device.
TextureRecord* DebugFont_Texture();
void DebugFont_Release();

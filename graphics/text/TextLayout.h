// Paragraph layout for text tracks: lines positioned inside a frame with
// alignment, justification, word wrapping and letter, line and paragraph
// spacing. Paragraphs are separated by runs of line breaks, spaces between
// words collapse to one and lines are placed in float arithmetic.
#pragma once

#include <cstdint>

struct TStringList;

// Horizontal alignment in the low byte, vertical in the next.
enum TextLayoutAlign : int32_t
{
    TEXT_ALIGN_LEFT = 0,
    TEXT_ALIGN_CENTRE = 1,
    TEXT_ALIGN_RIGHT = 2,
    TEXT_ALIGN_JUSTIFY = 3,
    TEXT_ALIGN_TOP = 0 << 8,
    TEXT_ALIGN_MIDDLE = 1 << 8,
    TEXT_ALIGN_BOTTOM = 2 << 8,
};

// Lays out UTF-8 text with the font the caller selected (Text_SelectFont).
// The outputs are optional.
void Text_LayoutParagraphs(const char* text, TStringList& list, int32_t frameWidth, int32_t frameHeight,
                           int32_t alignment, bool wrap, float letterSpacing, float lineSpacing,
                           float paragraphSpacing, float* maxWidth, float* totalHeight);
// Draws the laid-out lines from (x, y) with the draw colour and alpha.
void Text_DrawLayout(float x, float y, const TStringList& list, float letterSpacing);

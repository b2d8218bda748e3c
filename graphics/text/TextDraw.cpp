/*
 * Splits a text into lines, moves the pen for the current alignments and passes each line that has
 * characters to the font. Every entry point goes through Split, which refills the shared s_lines,
 * so the lines last only until the next call and the functions must not run at the same time. The
 * plain forms step straight down, while the turned forms share DrawTurned and differ only in the
 * font call they hand it.
 */
#include "graphics/text/TextDraw.h"

#include "graphics/backend/DrawState.h"
#include "graphics/debug/DebugTiming.h"
#include "graphics/text/Font.h"
#include "graphics/text/TextLines.h"
#include "graphics/text/TextState.h"

#include <algorithm>
#include <cmath>

namespace
{
// The overlay's timing bar shows plain and transformed text as one span.
constexpr uint32_t kTextSpanColour = 0x00FFFF00u;

// Reused by every call so that drawing text each frame does not allocate.
TStringList s_lines;

// Splits with the selected font; its line height.
CFontVr* Split(const char* text, int32_t width, int32_t& lineHeight)
{
    // The font is selected first because wrapping needs its glyph widths.
    CFontVr* font = Text_SelectFont();
    Text_SplitLines(text, width, s_lines, font);
    lineHeight = font->GetLineHeight();
    return font;
}

// The line's left edge from the pen for the horizontal alignment.
int32_t AlignOffset(CFontVr* font, const uint32_t* line)
{
    // 0 is left and 1 is centre; other values align right. Centring uses whole pixels, so a width
    // of 101 moves the line by -50.
    const int32_t halign = Text_GetHAlign();
    if (halign == 0)
        return 0;
    const int32_t width = font->GetLineWidth(line, 0);
    return halign == 1 ? -(width / 2) : -width;
}

// The float counterpart of AlignOffset: no rounding, so a width of 101 at scale 1 centres at
// -50.5.
float AlignOffsetScaled(CFontVr* font, const uint32_t* line, float xScale)
{
    const int32_t halign = Text_GetHAlign();
    if (halign == 0)
        return 0.0f;
    const float width = static_cast<float>(font->GetLineWidth(line, 0)) * xScale;
    return halign == 1 ? -(width * 0.5f) : -width;
}

// Where the first line of a turned block starts and the step between lines.
struct TurnedLines
{
    // x and y are the pen of the next line; s and c are the sine and cosine of the angle, kept for
    // the alignment offset.
    float x, y, stepX, stepY, s, c;
};

// Needs s_lines already split, since the vertical alignment uses its count. The step is the
// downward direction turned by the angle: with separation 20 and yScale 1 it is (0, 20) at 0
// degrees and about (20, 0) at 90.
TurnedLines PlaceTurned(float x, float y, int32_t separation, int32_t lineHeight, float yScale, float angle)
{
    if (separation < 0)
        separation = lineHeight;
    const double r = angle * M_PI / 180.0;
    TurnedLines t{x, y, static_cast<float>(std::sin(r) * yScale * separation),
                  static_cast<float>(std::cos(r) * yScale * separation), static_cast<float>(std::sin(r)),
                  static_cast<float>(std::cos(r))};
    // The share of the block to back up by, counting a full step for each line: three lines with a
    // step of 20 move back 30 for the middle and 60 for the bottom.
    const float back = Text_GetVAlign() == 1 ? 0.5f : Text_GetVAlign() == 2 ? 1.0f : 0.0f;
    t.x -= static_cast<float>(s_lines.count) * t.stepX * back;
    t.y -= static_cast<float>(s_lines.count) * t.stepY * back;
    return t;
}

template <typename DrawLine>
void DrawTurned(float x, float y, const char* text, int32_t separation, int32_t width, float xScale, float yScale,
                float angle, DrawLine draw)
{
    int32_t lineHeight = 0;
    CFontVr* font = Split(text, width, lineHeight);
    TurnedLines t = PlaceTurned(x, y, separation, lineHeight, yScale, angle);
    for (int32_t i = 0; i < s_lines.count; ++i)
    {
        const uint32_t* line = s_lines.lines[i].text;
        // An empty line draws nothing, but the pen still steps past it.
        if (*line != 0)
        {
            // The offset runs along the turned baseline (c, -s): at 90 degrees an offset of -100
            // becomes about +100 in y.
            const float o = AlignOffsetScaled(font, line, xScale);
            draw(font, t.x + o * t.c, t.y - o * t.s, line);
        }
        t.x += t.stepX;
        t.y += t.stepY;
    }
}
} // namespace

void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width)
{
    const DebugTimingScope timing(kTextSpanColour, "Text");
    int32_t h = 0;
    CFontVr* font = Split(text, width, h);
    // Here 0 also selects the line height, unlike in Text_DrawColour, which replaces only negative
    // values.
    if (separation <= 0)
        separation = h;
    const int32_t count = s_lines.count;
    if (Text_GetVAlign() == 1)
    {
        // The block is one line height plus a separation for each further line: with h = 20,
        // separation 30 and three lines it moves up 10 + 30 = 40. The halves are cut separately,
        // so h = 21 with two lines of 21 moves 20, not 21.
        y -= static_cast<float>(h / 2);
        y -= static_cast<float>(((count - 1) * separation) / 2);
    }
    else if (Text_GetVAlign() == 2)
    {
        y -= static_cast<float>(h);
        y -= static_cast<float>((count - 1) * separation);
    }
    // Alpha travels as its own argument, so only the low 24 bits are kept.
    const uint32_t colour = GR_Draw_Get_Colour() & 0xFFFFFF;
    const float alpha = GR_Draw_Get_Alpha();
    for (int32_t i = 0; i < count; ++i)
    {
        const uint32_t* line = s_lines.lines[i].text;
        if (*line != 0)
            font->DrawText(x + static_cast<float>(AlignOffset(font, line)), y, line, colour, alpha);
        y += static_cast<float>(separation);
    }
}

void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t width, uint32_t c1, uint32_t c2,
                     uint32_t c3, uint32_t c4, float alpha)
{
    int32_t h = 0;
    CFontVr* font = Split(text, width, h);
    if (separation < 0)
        separation = h;
    const int32_t count = s_lines.count;
    // The block counts as count * separation, whatever the line height: three lines at 30 move up
    // 45 here, where Text_Draw with a line height of 20 moves 40.
    if (Text_GetVAlign() == 1)
        y -= static_cast<float>((count * separation) / 2);
    else if (Text_GetVAlign() == 2)
        y -= static_cast<float>(count * separation);
    for (int32_t i = 0; i < count; ++i)
    {
        const uint32_t* line = s_lines.lines[i].text;
        if (*line != 0)
            font->DrawTextColour(x + static_cast<float>(AlignOffset(font, line)), y, line, c1, c2, c3, c4, alpha);
        y += static_cast<float>(separation);
    }
}

void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xScale,
                          float yScale, float angle)
{
    const DebugTimingScope timing(kTextSpanColour, "Text");
    const uint32_t colour = GR_Draw_Get_Colour() & 0xFFFFFF;
    const float alpha = GR_Draw_Get_Alpha();
    DrawTurned(x, y, text, separation, width, xScale, yScale, angle,
               [&](CFontVr* font, float lx, float ly, const uint32_t* line) {
                   // The font's own scale is multiplied in only here; DrawTurned places the lines
                   // with the caller's scale.
                   font->DrawTextTransformed(lx, ly, line, xScale * font->xScale, yScale * font->yScale, angle, colour,
                                             alpha);
               });
}

void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t width, float xScale,
                                float yScale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                float alpha)
{
    DrawTurned(x, y, text, separation, width, xScale, yScale, angle,
               [&](CFontVr* font, float lx, float ly, const uint32_t* line) {
                   font->DrawTextTransformedColour(lx, ly, line, xScale * font->xScale, yScale * font->yScale, angle,
                                                   c1, c2, c3, c4, alpha);
               });
}

// The separation has no effect on width, so that parameter is unnamed. A text without lines
// measures 0.
int32_t Text_StringWidth(const char* text, int32_t, int32_t width)
{
    int32_t h = 0;
    CFontVr* font = Split(text, width, h);
    int32_t widest = 0;
    for (int32_t i = 0; i < s_lines.count; ++i)
        widest = std::max(widest, font->GetLineWidth(s_lines.lines[i].text, 0));
    return widest;
}

int32_t Text_StringHeight(const char* text, int32_t separation, int32_t width)
{
    int32_t h = 0;
    Split(text, width, h);
    if (s_lines.count == 0)
        return 0;
    if (separation < 0)
        separation = h;
    // Matches the block Text_Draw aligns: h = 20, separation 30 and three lines give 80.
    return h + (s_lines.count - 1) * separation;
}

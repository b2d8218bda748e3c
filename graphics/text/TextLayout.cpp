/*
 * Places the lines of a text inside a frame, then draws them from the stored positions.
 * Text_LayoutParagraphs decodes the text once and cuts it in place by writing zeros into the
 * buffer, so each line is a pointer into the list's buffer and not a copy. A first pass makes the
 * lines and their y, and later passes add the alignments, which need the total height and widest
 * line. Text_DrawLayout needs that list unchanged, with the same font and letter spacing, for the
 * widths to hold.
 */
#include "graphics/text/TextLayout.h"

#include "graphics/backend/DrawState.h"
#include "graphics/text/Font.h"
#include "graphics/text/TextLines.h"
#include "graphics/text/TextState.h"

#include <algorithm>
#include <cstring>

namespace
{
bool IsBreak(uint32_t c)
{
    return c == 13 || c == 10;
}

struct Cursor
{
    // Includes the spacing after the last line, which the total height takes off again.
    float sum = 0.0f;     // y of the next line
    float widest = 0.0f;
};

// The reference points into the list's array, which the next Append may move, so it must be used
// before another line is added.
TextLayoutLine& AddLine(TStringList& list, uint32_t* text, float width, float y, int32_t words, Cursor& cursor)
{
    TextLayoutLine& line = list.Append(text);
    line.width = width;
    line.y = y;
    line.wordCount = words;
    cursor.widest = std::max(cursor.widest, width);
    return line;
}

// Lays out one paragraph [p, p + n) with wrapping at the frame width; the
// last line made, or null when the paragraph holds only spaces.
TextLayoutLine* WrapParagraph(TStringList& list, CFontVr& font, uint32_t* p, int32_t n, float frameWidth,
                              float letterSpacing, float lineStep, float spaceWidth, Cursor& cursor)
{
    int32_t i = 0;
    // Leading spaces are dropped, so they neither indent the line nor count in its width.
    while (i < n && p[i] == ' ')
        ++i;
    if (i == n)
        return nullptr;
    TextLayoutLine* last = nullptr;
    int32_t lineStart = i, words = 0;
    float v = 0.0f;
    while (i < n)
    {
        const int32_t wordStart = i;
        while (i < n && p[i] != ' ')
            ++i;
        const int32_t wordEnd = i;
        const float g = font.GetRunWidth(p + wordStart, wordEnd - wordStart, letterSpacing);
        // Several spaces after the word become one.
        if (i < n) {
            int32_t runEnd = i;
            while (runEnd < n && p[runEnd] == ' ')
                ++runEnd;
            if (runEnd - i > 1) {
                // Closes the gap in place, terminator included, hence the + 1. For "ab   cd", n =
                // 7: three values move from 5 to 3 and n becomes 5. The ranges may overlap, so
                // memmove is required.
                std::memmove(p + i + 1, p + runEnd, sizeof(uint32_t) * static_cast<size_t>(n - runEnd + 1));
                n -= runEnd - i - 1;
            }
            ++i;
        }
        // The space before the word is left out of this test: with a frame of 100, v = 60 and a
        // word of 40, the word stays, and a space of 5 makes v 105.
        if (g + v > frameWidth && words > 0)
        {
            // The line ends after its last word; this word starts the next.
            p[wordStart - 1] = 0;
            // The zero replaced the single space before this word; words > 0 ensures there is one.
            last = &AddLine(list, p + lineStart, v, cursor.sum, words, cursor);
            cursor.sum += lineStep;
            lineStart = wordStart;
            v = g;
            words = 1;
        }
        else if (g + v > frameWidth)
        {
            // A word wider than the frame stands alone; the space after it
            // ends it.
            p[wordEnd] = 0;
            last = &AddLine(list, p + lineStart, g, cursor.sum, 1, cursor);
            cursor.sum += lineStep;
            lineStart = i;
            v = 0.0f;
            words = 0;
        }
        else
        {
            if (words > 0)
                v += spaceWidth;
            v += g;
            ++words;
        }
    }
    // Nothing is left when a too-wide word ended the paragraph, as its line was already made.
    if (lineStart < n && p[lineStart] != 0)
    {
        // Measured again as one run instead of taken from v.
        const float width = font.GetRunWidth(p + lineStart, n - lineStart, letterSpacing);
        last = &AddLine(list, p + lineStart, width, cursor.sum, words, cursor);
        cursor.sum += lineStep;
    }
    return last;
}
} // namespace

void Text_LayoutParagraphs(const char* text, TStringList& list, int32_t frameWidth, int32_t frameHeight,
                           int32_t alignment, bool wrap, float letterSpacing, float lineSpacing,
                           float paragraphSpacing, float* maxWidth, float* totalHeight)
{
    list.Clear();
    list.Decode(text ? text : "");
    CFontVr& font = *Text_FontInUse();
    const float h = static_cast<float>(font.lineHeight);
    const float spaceWidth = static_cast<float>(font.GetGlyphShift(' ')) + letterSpacing;
    Cursor cursor;
    uint32_t* b = list.buffer;
    const int32_t length = list.length;
    int32_t start = 0;
    while (start < length)
    {
        int32_t end = start;
        while (end < length && !IsBreak(b[end]))
            ++end;
        int32_t next = end;
        // A whole run of breaks is zeroed and ends one paragraph, so "a", two line feeds and "b"
        // make two paragraphs with no empty line between them.
        while (next < length && IsBreak(b[next]))
            b[next++] = 0;
        const bool finalParagraph = next >= length;
        TextLayoutLine* last = nullptr;
        if (!wrap)
        {
            // A word count of 0 also keeps unwrapped lines out of justification.
            last = &AddLine(list, b + start, static_cast<float>(font.GetLineWidth(b + start, letterSpacing)),
                            cursor.sum, 0, cursor);
            cursor.sum += h + lineSpacing;
        }
        else
        {
            last = WrapParagraph(list, font, b + start, end - start, static_cast<float>(frameWidth), letterSpacing,
                                 h + lineSpacing, spaceWidth, cursor);
            // A paragraph of spaces makes no line but still takes up its height.
            if (!last)
                cursor.sum += h + lineSpacing + paragraphSpacing;
        }
        // Unwrapped text adds the paragraph spacing just once, at the end, to balance the
        // subtraction below.
        if (last && (wrap || finalParagraph))
        {
            last->lastLine = 1;
            cursor.sum += paragraphSpacing;
        }
        start = next;
    }

    // Takes off the spacing after the last line. Two wrapped one-line paragraphs with h = 20, line
    // spacing 4 and paragraph spacing 10 sum to 68, so the height is 54.
    const float height = cursor.sum - lineSpacing - paragraphSpacing;
    const int32_t vertical = alignment >> 8 & 0xFF;
    if (wrap && vertical != 0)
    {
        // Negative when the text is taller than the frame, which moves middle and bottom text up
        // past its top.
        const float free = static_cast<float>(frameHeight) - height;
        const float move = vertical == 1 ? free * 0.5f : vertical == 2 ? free : 0.0f;
        for (int32_t i = 0; i < list.count; ++i)
            list.lines[i].y += move;
    }
    const int32_t horizontal = alignment & 0xFF;
    // Unwrapped lines align against the widest line, not the frame.
    const float reference = wrap ? static_cast<float>(frameWidth) : cursor.widest;
    for (int32_t i = 0; i < list.count; ++i)
    {
        TextLayoutLine& line = list.lines[i];
        const float m = reference - line.width;
        // Left alignment needs no case, since Append sets x to 0. Justifying shares the slack
        // between the gaps: 30 over four words gives 10 each, and the word count test prevents a
        // division by zero.
        if (horizontal == TEXT_ALIGN_CENTRE)
            line.x = m * 0.5f;
        else if (horizontal == TEXT_ALIGN_RIGHT)
            line.x = m;
        else if (horizontal == TEXT_ALIGN_JUSTIFY && !line.lastLine && line.wordCount > 1)
            line.wordGap = m / static_cast<float>(line.wordCount - 1);
    }
    if (maxWidth)
        *maxWidth = cursor.widest;
    if (totalHeight)
        *totalHeight = height;
}

void Text_DrawLayout(float x, float y, const TStringList& list, float letterSpacing)
{
    CFontVr* font = Text_FontInUse();
    if (!font)
        return;
    const uint32_t colour = GR_Draw_Get_Colour() & 0xFFFFFF;
    const float alpha = GR_Draw_Get_Alpha();
    for (int32_t i = 0; i < list.count; ++i)
    {
        const TextLayoutLine& line = list.lines[i];
        if (*line.text != 0)
            font->DrawTextSpaced(x + line.x, y + line.y, line.text, colour, alpha, letterSpacing, line.wordGap);
    }
}

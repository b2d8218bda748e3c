/*
 * Checks how text becomes textured quads: alignment, line separation, wrapping, colour blending
 * and the choice of default font. Most tests hand a draw call to Emitted and compare the batched
 * vertices, six for each glyph, so v[0] starts the first glyph and v[6] the second. The Reference
 * tests draw into the 128 x 128 target and compare it with a stored picture. Alignment, colour and
 * font are global state that stays set between draws, so a test that changes them midway sets them
 * back before its next step.
 */
#include "base/options/Options.h"
#include "graphics/backend/GraphicsOverlay.h"
#include "graphics/debug/DebugTiming.h"
#include "graphics/text/DefaultFontData.h"
#include "graphics/text/Font.h"
#include "graphics/text/TextDraw.h"
#include "graphics/text/TextState.h"
#include "graphics/textures/BuiltinImages_Table.h"
#include "graphics/textures/TexturePages.h"
#include "tests/graphics/backend/ReferenceImage.h"
#include "tests/graphics/text/TextFixture.h"
#include "tests/support/MajorVersion.h"

#include <algorithm>
#include <functional>
#include <string>

namespace
{
// The built-in font: every glyph a 9 x 17 image advancing 9, line height 17.
class TextDrawTest : public TextFixture
{
};

// The first vertex is the top-left corner of the first glyph. If nothing was drawn, at() throws
// instead of reading past the end.
float Top(const std::vector<Vertex24>& v)
{
    return v.at(0).y;
}

TEST_F(TextDrawTest, EmptyTextDrawsNothing)
{
    EXPECT_TRUE(Emitted([] { Text_Draw(10, 10, "", -1, -1); }).empty());
    // Line breaks alone add no vertices either.
    EXPECT_TRUE(Emitted([] { Text_Draw(10, 10, "\n\n", -1, -1); }).empty());
}

// The overlay's timing bar shows the time spent in draw_text and
// draw_text_transformed as "Text" spans; the coloured forms are not timed.
TEST_F(TextDrawTest, PlainAndTransformedTextAreTimedAsText)
{
    // The flags are global and are put back after the loop. The loop uses EXPECT because a failing
    // ASSERT would return before that.
    const int32_t savedFlags = g_DebugFlags;
    g_DebugFlags = kDebugOverlayFps;
    const struct
    {
        const char* name;
        std::function<void()> draw;
        bool timed;
    } cases[] = {
        {"plain", [] { Text_Draw(10, 10, "ab", -1, -1); }, true},
        {"transformed", [] { Text_DrawTransformed(10, 10, "ab", -1, -1, 2, 2, 30); }, true},
        {"colour", [] { Text_DrawColour(10, 10, "ab", -1, -1, 0xFF, 0xFF, 0xFF, 0xFF, 1); }, false},
        {"transformed colour",
         [] { Text_DrawTransformedColour(10, 10, "ab", -1, -1, 2, 2, 30, 0xFF, 0xFF, 0xFF, 0xFF, 1); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each draw gets a frame of its own; otherwise the span of a timed case would still be
        // found in the untimed ones after it.
        DebugTiming_BeginFrame();
        c.draw();
        const DebugTimingSpan* spans = DebugTiming_Spans();
        const auto text = std::find_if(spans, spans + DebugTiming_SpanCount(),
                                       [](const DebugTimingSpan& s) { return std::string(s.label) == "Text"; });
        EXPECT_EQ(text != spans + DebugTiming_SpanCount(), c.timed);
        // The span may be absent although it was expected, and the end pointer must not be read.
        if (c.timed && text != spans + DebugTiming_SpanCount()) {
            EXPECT_EQ(text->colour, 0x00FFFF00u);
            EXPECT_GE(text->end, text->start) << "closed when the text is drawn";
        }
        DebugTiming_EndFrame();
    }
    g_DebugFlags = savedFlags;
}

TEST_F(TextDrawTest, GlyphQuadsCoverTheImageAndAMarginPixel)
{
    const auto v = Emitted([] { Text_Draw(10, 20, "AB", -1, -1); });
    ASSERT_EQ(v.size(), 12u);
    // top-left, top-right, bottom-right, bottom-right, bottom-left, top-left
    EXPECT_FLOAT_EQ(v[0].x, 9.0f);
    EXPECT_FLOAT_EQ(v[0].y, 19.0f);
    // The quad is the glyph's 9 pixels plus a margin on each side, 11 wide from x = 9. Downwards
    // it is 17 + 2 = 19 from y = 19, hence 38 below.
    EXPECT_FLOAT_EQ(v[1].x, 20.0f);
    EXPECT_FLOAT_EQ(v[2].y, 38.0f);
    EXPECT_FLOAT_EQ(v[6].x, 18.0f); // the second glyph 9 pixels on
    const FontGlyph* a = Text_SelectFont()->GetGlyph('A');
    // Texture coordinates are fractions of the 256 x 128 font image, so scaling by its size gives
    // pixels again, including the margin.
    EXPECT_FLOAT_EQ(v[0].u * 256.0f, a->x - 1.0f);
    EXPECT_FLOAT_EQ(v[0].v * 128.0f, a->y - 1.0f);
    EXPECT_FLOAT_EQ(v[2].u * 256.0f, a->x + a->width + 1.0f);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
}

TEST_F(TextDrawTest, AlignmentMovesLinesByIntegerHalves)
{
    Text_SetHAlign(1);
    // 'A' is 9 wide: plain text moves left by the integer half, 4, and transformed text by the
    // exact 4.5.
    EXPECT_FLOAT_EQ(Emitted([] { Text_Draw(50, 20, "A", -1, -1); }).at(0).x, 50.0f - 4.0f - 1.0f);
    EXPECT_FLOAT_EQ(Emitted([] { Text_DrawTransformed(50, 20, "A", -1, -1, 1, 1, 0); }).at(0).x, 50.0f - 4.5f - 1.0f);
    Text_SetHAlign(2);
    EXPECT_FLOAT_EQ(Emitted([] { Text_Draw(50, 20, "AB", -1, -1); }).at(0).x, 50.0f - 18.0f - 1.0f);
    Text_SetHAlign(0);

    // Three lines, line height 17, separation 25: draw_text moves up by
    // 17 / 2 + 2 x 25 / 2 = 33, the coloured form by 3 x 25 / 2 = 37.
    Text_SetVAlign(1);
    EXPECT_FLOAT_EQ(Top(Emitted([] { Text_Draw(50, 100, "A\nB\nC", 25, -1); })), 100.0f - 33.0f - 1.0f);
    EXPECT_FLOAT_EQ(Top(Emitted([] { Text_DrawColour(50, 100, "A\nB\nC", 25, -1, 0xFF, 0xFF, 0xFF, 0xFF, 1); })),
                    100.0f - 37.0f - 1.0f);
    Text_SetVAlign(2);
    // Bottom alignment moves up by the whole block: 17 + 2 x 25 = 67.
    EXPECT_FLOAT_EQ(Top(Emitted([] { Text_Draw(50, 100, "A\nB\nC", 25, -1); })), 100.0f - 67.0f - 1.0f);
}

TEST_F(TextDrawTest, SeparationZeroMeansTheLineHeightExceptInColour)
{
    const auto plain = Emitted([] { Text_Draw(10, 10, "A\n\nB", 0, -1); });
    ASSERT_EQ(plain.size(), 12u);
    // 'B' stands two lines down, and each line counts 17 because the separation of 0 was replaced.
    EXPECT_FLOAT_EQ(plain[6].y - plain[0].y, 34.0f); // the empty line still advances
    const auto coloured = Emitted([] { Text_DrawColour(10, 10, "A\nB", 0, -1, 0xFF, 0xFF, 0xFF, 0xFF, 1); });
    ASSERT_EQ(coloured.size(), 12u);
    // Here 0 is taken literally, so both lines land at the same height.
    EXPECT_FLOAT_EQ(coloured[6].y, coloured[0].y);
}

TEST_F(TextDrawTest, ColouredLinesBlendAcrossTheWholeLine)
{
    // Red on the left, blue on the right, over a line of two glyphs.
    const auto v = Emitted([] { Text_DrawColour(0, 0, "AB", -1, -1, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 0.5f); });
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].colour, 0x7F0000FFu);  // left edge of the line
    EXPECT_EQ(v[1].colour, 0x7F800080u);  // the middle, 127.5 rounded half to even
    // Vertex 7 is the top-right corner of the second glyph. The blend runs over the line's full
    // width, so pure blue is reached only here and not at the end of the first glyph.
    EXPECT_EQ(v[7].colour, 0x7FFF0000u);  // right edge
}

TEST_F(TextDrawTest, CornerIdsMarkTheQuadCorners)
{
    // The id goes into the lowest bits of two colour bytes, bit 0 and bit 16: top-left sets
    // neither, top-right bit 0, bottom-right bit 16 and bottom-left both. The fixture resets the
    // switches before each test.
    g_DrawSwitches.cornerId = true;
    // This grey has both of those bits clear, so an id shows up as a plain addition.
    GR_Draw_Set_Colour(0x808080);
    const auto v = Emitted([] { Text_Draw(0, 0, "A", -1, -1); });
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].colour, 0xFF808080u);
    EXPECT_EQ(v[1].colour, 0xFF808081u);
    EXPECT_EQ(v[2].colour, 0xFF818080u);
    EXPECT_EQ(v[4].colour, 0xFF818081u);
}

TEST_F(TextDrawTest, ReferenceAlignmentAndLines)
{
    Text_Draw(2, 2, "Left", -1, -1);
    Text_SetHAlign(1);
    Text_Draw(64, 22, "Centre", -1, -1);
    Text_SetHAlign(2);
    Text_Draw(126, 42, "Right", -1, -1);
    Text_SetHAlign(0);
    // With bottom alignment the y of 126 below is the lower edge of the block, and its lines are
    // stacked upwards from there.
    Text_SetVAlign(2);
    GR_Draw_Set_Colour(0x40FF40);
    // CR LF, LF CR, LF LF (an empty line) and a final LF (no line).
    Text_Draw(2, 126, "ab\r\ncd\n\ref\n\ngh\n", 12, -1);
    Text_SetVAlign(0);
    GR_Draw_Set_Colour(0xFFC040);
    // The last argument is the width in pixels at which lines are wrapped; the -1 used elsewhere
    // sets no limit.
    Text_Draw(50, 62, "wrap these words", -1, 60);
    ExpectMatchesReference(ReadTarget(), kSize, kSize, "text/alignment_lines.png");
}

TEST_F(TextDrawTest, ReferenceTransformedAndColoured)
{
    Text_DrawTransformed(10, 10, "Big", -1, -1, 2, 2, 0);
    Text_DrawTransformed(20, 110, "Turned", -1, -1, 1, 1, 30);
    Text_DrawColour(60, 10, "RGB", -1, -1, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 1);
    Text_SetHAlign(1);
    // The centring set above still applies, so both lines are centred on x = 90 before they are
    // turned by -45 degrees.
    Text_DrawTransformedColour(90, 80, "Tilt\nTwo", 20, -1, 1.5f, 1, -45, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF, 1);
    ExpectMatchesReference(ReadTarget(), kSize, kSize, "text/transformed_coloured.png");
}
// Data files of major version 1 or less draw with the legacy font on the
// debug overlay's font image; newer ones with the monospaced font.
TEST_F(TextDrawTest, TheDefaultFontFollowsTheMajorVersion)
{
    const struct
    {
        int32_t major;
        const char* face;
        float size;
        // The glyph counts follow from the code range starting at 32: 136 - 32 + 1 = 105 and 127 -
        // 32 + 1 = 96.
        int32_t last, glyphs, antialias;
        float inflation;
    } cases[] = {
        {0, "debug", 10.0f, 136, 105, 3, 0.5f},
        {1, "debug", 10.0f, 136, 105, 3, 0.5f},
        {2, g_DefaultFontDescription.faceName, 11.0f, 127, 96, 2, 0.0f},
        {3, g_DefaultFontDescription.faceName, 11.0f, 127, 96, 2, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.major);
        // Holds the version for one pass of the loop and must be in place before the font is
        // selected.
        const MajorVersion major(c.major);
        // -1 names no font of the table, so the default font is selected.
        Text_SetFont(-1);
        CFontVr* font = Text_SelectFont();
        EXPECT_STREQ(font->faceName, c.face);
        EXPECT_FLOAT_EQ(font->size, c.size);
        EXPECT_EQ(font->first, 32);
        EXPECT_EQ(font->last, c.last);
        EXPECT_EQ(font->glyphCount, c.glyphs);
        EXPECT_EQ(font->antialias, c.antialias);
        EXPECT_FLOAT_EQ(font->edgeInflation, c.inflation);
        EXPECT_FLOAT_EQ(font->xScale, 1.0f);
        EXPECT_FLOAT_EQ(font->yScale, 1.0f);
        ASSERT_NE(font->pageEntry, nullptr);
        EXPECT_EQ(font->pageEntry->w, 256);
        EXPECT_EQ(font->pageEntry->h, 128);
        // Pending quads go out before the text state is released. The shutdown drops the default
        // font, so the next pass builds the one for its own version.
        Graphics::Flush();
        Text_Shutdown();
    }
}

TEST_F(TextDrawTest, TheLegacyFontDrawsTheOverlayGlyphsInflatedByHalfAPixel)
{
    // Overrides the fixture's version 2 for this test, and has to precede the first selection of
    // the font.
    const MajorVersion major(1);
    CFontVr* font = Text_SelectFont();
    ASSERT_NE(font->pageEntry, nullptr);
    const TextureRecord* image = Texture_GetGPUTexture(font->pageEntry->tp);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 256);
    EXPECT_EQ(image->height, 128);
    EXPECT_EQ(font->charset, 0);
    int32_t tallest = 0;
    for (int32_t code = 32; code <= 136; ++code) {
        DebugFontGlyph box;
        ASSERT_TRUE(BuiltinImages_DebugGlyph(code, &box));
        const FontGlyph* g = font->GetGlyph(static_cast<uint32_t>(code));
        ASSERT_NE(g, nullptr) << code;
        EXPECT_EQ(g->character, code);
        // Compared as whole lists, so a failure prints every value of the glyph. The advance
        // equals the box width, with no offset and no kerning.
        EXPECT_EQ((std::vector<int32_t>{g->x, g->y, g->width, g->height, g->shift, g->offset, g->kerningCount}),
                  (std::vector<int32_t>{box.x, box.y, box.width, box.height, box.width, 0, 0}))
            << code;
        tallest = std::max(tallest, box.height);
    }
    EXPECT_EQ(font->GetGlyph(137), nullptr) << "past the last code, and no U+25AF";
    // The line height comes from the tallest glyph box.
    EXPECT_EQ(font->GetLineHeight(), tallest);

    const auto v = Emitted([] { Text_Draw(10, 20, "A", -1, -1); });
    ASSERT_EQ(v.size(), 6u);
    // Emitted leaves its last draw unflushed, so the batch still names the texture that was used.
    EXPECT_EQ(Graphics_BatchTexture(), image);
    const FontGlyph* a = font->GetGlyph('A');
    // One pixel of margin and half a pixel of inflation put the left edge at 8.5.
    EXPECT_FLOAT_EQ(v[0].x, 10.0f - 1.0f - 0.5f);
    EXPECT_FLOAT_EQ(v[0].y, 20.0f - 1.0f - 0.5f);
    EXPECT_FLOAT_EQ(v[2].x, 10.0f - 1.0f + 0.5f + static_cast<float>(a->width + 2));
    EXPECT_FLOAT_EQ(v[2].y, 20.0f - 1.0f + 0.5f + static_cast<float>(a->height + 2));
    // The texture coordinates grow by the same half pixel as the quad. Both span the glyph's width
    // plus 3, so its pixels are not stretched.
    EXPECT_FLOAT_EQ(v[0].u * 256.0f, static_cast<float>(a->x) - 1.5f);
    EXPECT_FLOAT_EQ(v[2].v * 128.0f, static_cast<float>(a->y + a->height) + 1.5f);
}
} // namespace

#include "graphics/debug/DebugDraw.h"

#include "graphics/textures/BuiltinImages_Table.h"
#include "tests/graphics/backend/GraphicsFixture.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace
{
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kNothing = 0x00000000; // fully transparent
constexpr int32_t kWholeText = 0x7FFFFFFF;

int32_t Advance(char code)
{
    DebugFontGlyph g{};
    EXPECT_TRUE(BuiltinImages_DebugGlyph(code, &g)) << code;
    return g.width;
}

struct Box
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    int count = 0;
};

class DebugDrawTest : public SizedGraphicsFixture<128>
{
protected:
    // The box around every pixel that is not the black background.
    Box Drawn(const std::vector<uint8_t>& rgba)
    {
        Box b;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (Pixel(rgba, x, y) != kBlack)
                {
                    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
                    ++b.count;
                }
        return b;
    }

    std::vector<uint8_t> Fresh(const std::function<void()>& draw)
    {
        return GraphicsTest_DrawFresh(gpu, target, draw);
    }
};

// The outline is the text drawn one pixel off diagonally four times, so it
// rings the text by exactly one pixel; the text itself is drawn last, from a
// whole-pixel position, within its measured width.
TEST_F(DebugDrawTest, OutlinedTextIsRingedByOnePixelOfTheOutlineColour)
{
    const int32_t width = DebugFont_StringWidth("Hi!", kWholeText);
    EXPECT_EQ(width, Advance('H') + Advance('i') + Advance('!'));
    EXPECT_EQ(DebugFont_StringWidth("Hi!", 1), Advance('H'));
    EXPECT_EQ(DebugFont_StringWidth("a\tb", 0x7FFFFFFF), Advance('a') + Advance('b')) << "a tab has no width";

    float returned = 0.0f;
    const auto textOnly = Fresh([&] { returned = DebugDraw_TextOutlined(20.7f, 30.6f, kNothing, kWhite, "%s!", "Hi"); });
    EXPECT_EQ(returned, static_cast<float>(width + 2));
    const Box text = Drawn(textOnly);
    ASSERT_GT(text.count, 0);
    EXPECT_GE(text.x0, 20);
    EXPECT_LT(text.x1, 20 + width);
    EXPECT_GE(text.y0, 30);
    EXPECT_LT(text.y1, 30 + 20);

    const Box ring = Drawn(Fresh([] { DebugDraw_TextOutlined(20.7f, 30.6f, kRed, kNothing, "Hi!"); }));
    EXPECT_EQ(ring.x0, text.x0 - 1);
    EXPECT_EQ(ring.x1, text.x1 + 1);
    EXPECT_EQ(ring.y0, text.y0 - 1);
    EXPECT_EQ(ring.y1, text.y1 + 1);

    // Together: the text's brightest pixels stay white over the outline.
    const auto both = Fresh([] { DebugDraw_TextOutlined(20.7f, 30.6f, kRed, kWhite, "Hi!"); });
    int white = 0;
    for (int y = text.y0; y <= text.y1; ++y)
        for (int x = text.x0; x <= text.x1; ++x)
            if (Pixel(textOnly, x, y) == kWhite)
            {
                EXPECT_EQ(Pixel(both, x, y), kWhite) << x << "," << y;
                ++white;
            }
    EXPECT_GT(white, 0);
    EXPECT_EQ(Pixel(both, ring.x0, text.y0 + (text.y1 - text.y0) / 2) & 0xFFFFFF00u, 0xFF000000u) << "red, not white";
}

TEST_F(DebugDrawTest, TabsMoveOnToTheNextMultipleOf64)
{
    const int32_t three = Advance('3');
    struct Case
    {
        float x;
        const char* text;
        float width;
    };
    const Case cases[] = {
        {0.0f, "12\t3", static_cast<float>(64 + three)},
        {10.0f, "12\t3", static_cast<float>(64 + three - 10)},
        {64.0f, "\t3", static_cast<float>(three)}, // already on a stop
        {0.0f, "\t\t", 0.0f},
        // Left of the window the stop is still the next one at or above x + 63.
        {-70.0f, "\t3", static_cast<float>(70 + three)},
        {-1.0f, "\t3", static_cast<float>(1 + three)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DebugDraw_TextOutlined(c.x, 0.0f, kBlack, kWhite, "%s", c.text), c.width + 2.0f) << c.text;
    // The 3 of "12<tab>3" begins at x 64: nothing between the 2 and there.
    const auto pixels = Fresh([] { DebugDraw_TextOutlined(0.0f, 40.0f, kNothing, kWhite, "12\t3"); });
    int between = 0, afterTab = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 2 * three + 2; x < 64 + three; ++x)
            if (Pixel(pixels, x, y) != kBlack)
                ++(x < 64 ? between : afterTab);
    EXPECT_EQ(between, 0);
    EXPECT_GT(afterTab, 0);
}

TEST_F(DebugDrawTest, FilledRectanglesCoverTheirPixels)
{
    const auto pixels = Fresh([] { DebugDraw_FillRect(3.0f, 4.0f, 5.0f, 2.0f, kGreen); });
    const Box box = Drawn(pixels);
    EXPECT_EQ(box.x0, 3);
    EXPECT_EQ(box.x1, 7);
    EXPECT_EQ(box.y0, 4);
    EXPECT_EQ(box.y1, 5);
    EXPECT_EQ(box.count, 10);
    EXPECT_EQ(Pixel(pixels, 5, 5), kGreen);
}
} // namespace

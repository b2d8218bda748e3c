/*
 * Draws small generated pages through the page and page entry emitters, then checks either the
 * pixels of the target or the vertices that were batched. Pixel tests draw, read the target back
 * and clear it before the next picture. Vertex tests go through Emitted, which isolates the
 * vertices of one call. The pages are solid red boxes, so a wrong offset, crop or colour order
 * shows at a box edge or as a changed colour.
 */
#include "graphics/backend/DrawState.h"
#include "graphics/backend/QuadColours.h"
#include "graphics/textures/QuadEmitters.h"
#include "graphics/textures/TexturePages.h"
#include "tests/graphics/backend/DrawingFixture.h"
#include "tests/graphics/backend/ReferenceImage.h"

#include <vector>

namespace
{
// Red is the lowest byte and alpha the highest, matching the byte order of the generated texels.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlack = 0xFF000000;

class QuadEmittersTest : public DrawingFixture
{
protected:
    // Quads still in the batch may refer to the test's pages, so they are flushed before the pages
    // are freed; the base fixture goes last.
    void TearDown() override
    {
        Graphics::Flush();
        Texture_FreeAll();
        DrawingFixture::TearDown();
    }

    // A width x height page, transparent but for red texels in the box.
    static int RedBoxPage(int width, int height, int left, int top, int right, int bottom)
    {
        // Zero bytes make the texels outside the box fully transparent, so the background shows
        // through them.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
        // right and bottom are inclusive: the box 2, 1, 3, 3 is 2 wide and 3 high.
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
            {
                const size_t i = static_cast<size_t>(y * width + x) * 4;
                // Only red and alpha are raised, giving opaque red.
                rgba.at(i) = 255;
                rgba.at(i + 3) = 255;
            }
        return Texture_CreateFromPixels(width, height, rgba.data(), static_cast<uint32_t>(rgba.size()));
    }

    // Vertices batched by one emitter call, in a batch of their own.
    template <typename Draw>
    const Vertex24* Emitted(Draw draw, int& count)
    {
        // Empties the batch first, so that the count below covers this call's vertices alone.
        Graphics::Flush();
        draw();
        count = Graphics_BatchCount();
        // Asking for no vertices with the batch's own primitive and texture yields the place after
        // the last one written; stepping back by count reaches the first. The pointer is meant to
        // be read before anything else is drawn or flushed.
        return static_cast<const Vertex24*>(Graphics::AllocVerts(Graphics_BatchPrimitive(), Graphics_BatchTexture(), 24, 0)) - count;
    }
};

TEST_F(QuadEmittersTest, CroppedEntryLandsWhereTheUncroppedFrameWould)
{
    // The frame is 6 x 6 with a red 2 x 3 block at (2, 1); packed, only the block is kept.
    const int full = RedBoxPage(6, 6, 2, 1, 3, 3);
    // The same 2 x 3 block without its margins; the entry below puts it back at (2, 1) in a 6 x 6
    // frame.
    const int packed = RedBoxPage(2, 3, 0, 0, 1, 2);
    TexturePageEntry uncropped{0, 0, 6, 6, 0, 0, 6, 6, 6, 6, static_cast<int16_t>(full)};
    TexturePageEntry cropped{0, 0, 2, 3, 2, 1, 2, 3, 6, 6, static_cast<int16_t>(packed)};

    ASSERT_TRUE(TexturePageEntry_Draw(&uncropped, 3, 3, 8, 8, 2, 2, 0, 0xFFFFFF, 1));
    const std::vector<uint8_t> expected = ReadTarget();
    // Wipes the uncropped drawing, which would otherwise hide a cropped one that missed its place.
    Graphics::Clear(kBlack, 1.0f, 0, CLEAR_COLOUR);
    ASSERT_TRUE(TexturePageEntry_Draw(&cropped, 3, 3, 8, 8, 2, 2, 0, 0xFFFFFF, 1));
    const std::vector<uint8_t> drawn = ReadTarget();
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(Pixel(drawn, 6, 4), kRed); // (8 + (2 - 3) x 2, 8 + (1 - 3) x 2)
    // The block is scaled to 4 x 6 from (6, 4), so (9, 9) is its last pixel and (10, 10) lies just
    // outside.
    EXPECT_EQ(Pixel(drawn, 9, 9), kRed);
    EXPECT_EQ(Pixel(drawn, 5, 4), kBlack);
    EXPECT_EQ(Pixel(drawn, 10, 10), kBlack);

    // The same entry cut to a part of the full frame, and turned.
    ASSERT_TRUE(TexturePageEntry_DrawPart(&cropped, 3, 0, 3, 6, 20, 4, 2, 2, 0, 0xFFFFFF, 1));
    // A quarter turn about the origin (3, 3), which lands on (22, 22).
    ASSERT_TRUE(TexturePageEntry_Draw(&cropped, 3, 3, 22, 22, 2, 2, 3.14159265f / 2, 0xFFFFFF, 1));
    // The target was not cleared since the cropped drawing, so the reference picture holds that
    // one, the cut part and the turned one.
    ExpectMatchesReference(ReadTarget(), kSize, kSize, "quads/cropped_entry.png");
}

TEST_F(QuadEmittersTest, PartInsideTheCroppedMarginDrawsNothing)
{
    const int packed = RedBoxPage(2, 2, 0, 0, 1, 1);
    // The packed 2 x 2 image lies at (4, 4) in an 8 x 8 frame, leaving a margin of four on the
    // left and top.
    TexturePageEntry cropped{0, 0, 2, 2, 4, 4, 2, 2, 8, 8, static_cast<int16_t>(packed)};
    int count = -1;
    // The part ends at 3, before the image begins at 4. That counts as success with nothing to
    // draw, not as a failure.
    Emitted([&] { EXPECT_TRUE(TexturePageEntry_DrawPart(&cropped, 0, 0, 3, 3, 0, 0, 1, 1, 0, 0xFFFFFF, 1)); }, count);
    EXPECT_EQ(count, 0);
    // Reaching to 5, the part takes in one texel of the image, enough for a quad of two triangles.
    Emitted([&] { EXPECT_TRUE(TexturePageEntry_DrawPart(&cropped, 0, 0, 5, 5, 0, 0, 1, 1, 0, 0xFFFFFF, 1)); }, count);
    EXPECT_EQ(count, 6);
    EXPECT_FALSE(TexturePageEntry_Draw(nullptr, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
}

// Drawing changes the caller's entry: a crop size of 0 becomes 1 in the entry itself, not just for
// the one call.
TEST_F(QuadEmittersTest, ZeroTargetSizeIsWrittenBackAsOne)
{
    const int packed = RedBoxPage(2, 2, 0, 0, 1, 1);
    TexturePageEntry entry{0, 0, 2, 2, 0, 0, 0, 0, 2, 2, static_cast<int16_t>(packed)};
    ASSERT_TRUE(TexturePageEntry_Draw(&entry, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_EQ(entry.cropWidth, 1);
    EXPECT_EQ(entry.cropHeight, 1);
}

TEST_F(QuadEmittersTest, RotationThresholdsDifferBetweenForms)
{
    const int page = RedBoxPage(4, 4, 0, 0, 3, 3);
    const uint32_t white[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    int count = 0;
    const Vertex24* v = Emitted([&] { Texture_Draw(page, 0, 0, 0, 0, 1, 1, 0.0005f, 0xFFFFFF, 1); }, count);
    ASSERT_EQ(count, 6);
    // The second vertex is the top right corner, level with the origin as long as no turn is
    // applied.
    EXPECT_EQ(v[1].y, 0.0f); // unrotated
    v = Emitted([&] { Texture_DrawGeneral(page, 0, 0, 4, 4, 0, 0, 1, 1, 0.0005f, white, 1); }, count);
    ASSERT_EQ(count, 6);
    // The same angle does turn this form: the corner, 4 to the right of the origin, rises by about
    // 4 x 0.0005 = 0.002.
    EXPECT_LT(v[1].y, 0.0f); // turned counter-clockwise on screen
}

TEST_F(QuadEmittersTest, TiledPageSwapsRedAndBlueAndCoversTheView)
{
    // A red page tells the channels apart: a tint without red turns it black, and one with red
    // leaves it as it is.
    const int page = RedBoxPage(4, 4, 0, 0, 3, 3);
    // Red texels: a script red tints them with blue (black), a script blue keeps them red.
    ASSERT_TRUE(Texture_DrawTiled(page, 0, 0, 0, 0, 1, 1, false, false, 0, 0, 32, 32, 0x0000FF, 1));
    ASSERT_TRUE(Texture_DrawTiled(page, 0, 0, 8, 0, 1, 1, false, false, 0, 0, 32, 32, 0xFF0000, 1));
    std::vector<uint8_t> rgba = ReadTarget();
    EXPECT_EQ(Pixel(rgba, 1, 1), kBlack);
    EXPECT_EQ(Pixel(rgba, 9, 1), kRed);
    // The tile covers x from 8 to 11; with tiling off in both directions nothing follows it.
    EXPECT_EQ(Pixel(rgba, 13, 1), kBlack); // one tile only
    // A scale of 0 is refused, as tiles without width could never fill the view.
    EXPECT_FALSE(Texture_DrawTiled(page, 0, 0, 0, 0, 0, 1, true, true, 0, 0, 32, 32, 0xFFFFFF, 1));

    Graphics::Clear(kBlack, 1.0f, 0, CLEAR_COLOUR);
    ASSERT_TRUE(Texture_DrawTiled(page, 0, 0, 3, 2, 2, 1, true, true, 0, 0, 32, 32, 0xFFFFFF, 1));
    rgba = ReadTarget();
    // Tiles are 8 x 4 here, and steps of 5 sample them at differing offsets, so a gap between
    // tiles is likely to be hit.
    for (int y = 0; y < kSize; y += 5)
        for (int x = 0; x < kSize; x += 5)
            EXPECT_EQ(Pixel(rgba, x, y), kRed) << x << ", " << y;
}

TEST_F(QuadEmittersTest, TiledEntryCoversTheCullingRectangle)
{
    // A 4 x 4 frame whose packed image is its 2 x 2 top-left quarter.
    const int packed = RedBoxPage(2, 2, 0, 0, 1, 1);
    TexturePageEntry entry{0, 0, 2, 2, 0, 0, 2, 2, 4, 4, static_cast<int16_t>(packed)};
    EXPECT_FALSE(TexturePageEntry_DrawTiled(&entry, 0, 0, 0, 0, 0, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1));

    int count = 0;
    // Both tiling flags are off.
    Emitted([&] { TexturePageEntry_DrawTiled(&entry, 0, 0, 1, 1, 1, 1, false, false, 0, 0, 0, 0, 0xFFFFFF, 1); }, count);
    EXPECT_EQ(count, 6); // no tiling: drawn once

    Graphics::Clear(kBlack, 1.0f, 0, CLEAR_COLOUR);
    ASSERT_TRUE(TexturePageEntry_DrawTiled(&entry, 0, 0, 1, 2, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1));
    const std::vector<uint8_t> rgba = ReadTarget();
    // Tiles repeat every 4 pixels from (1, 2). Each has red in its top left quarter, and the pixel
    // two further right and down falls in the empty part that cropping left out. The bounds keep
    // that second pixel inside the target.
    for (int y = 2; y + 2 < kSize; y += 4)
        for (int x = 1; x + 2 < kSize; x += 4)
        {
            EXPECT_EQ(Pixel(rgba, x, y), kRed) << x << ", " << y;
            EXPECT_EQ(Pixel(rgba, x + 2, y + 2), kBlack) << x << ", " << y;
        }
    EXPECT_EQ(Pixel(rgba, 1, 0), kBlack); // the row of tiles above starts at -2: its image ends at 0
}

TEST_F(QuadEmittersTest, SimpleFormsUseTheDrawAlphaInWhite)
{
    const int page = RedBoxPage(4, 4, 0, 0, 3, 3);
    GR_Draw_Set_Alpha(0.5f);
    int count = 0;
    const Vertex24* v = Emitted([&] { Texture_DrawSimple(page, 2, 3); }, count);
    ASSERT_EQ(count, 6);
    // Half of 255 is 127.5, cut to 0x7F in the alpha byte; the colour bytes stay white.
    EXPECT_EQ(v[0].colour, 0x7FFFFFFFu);
    // The third vertex is the bottom right corner: (2, 3) plus the page's size of 4.
    EXPECT_EQ(v[2].x, 6.0f);
    EXPECT_EQ(v[2].y, 7.0f);
    // No page has this index, so nothing is drawn and the call says so.
    EXPECT_FALSE(Texture_DrawSimple(99, 0, 0));
}
} // namespace

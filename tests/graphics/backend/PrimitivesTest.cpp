/*
 * Draws shapes, health bars and hand-built primitives into a small target and checks them in three
 * ways: by single pixels, by the number of vertices left in the open batch, and by comparison with
 * reference pictures. Colour, alpha, depth, circle precision and the switches are global state
 * that the draw calls read, so a test sets them before drawing. Builder tests follow the order
 * Begin, vertices, End. The builtin tests reach the same state through a table of functions looked
 * up by name.
 */
#include "graphics/backend/CircleTable.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/Graphics_Startup.h"
#include "graphics/backend/PrimitiveBuilder.h"
#include "graphics/backend/Primitives.h"
#include "graphics/backend/QuadColours.h"
#include "graphics/drawing/Builtins_Primitives.h"
#include "graphics/textures/TexturePageEntryRegistry.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/code/ValueConversion.h"
#include "tests/graphics/backend/DrawingFixture.h"
#include "base/console/ReportError.h"
#include "tests/graphics/backend/ReferenceImage.h"

namespace
{
// Pixels and vertex colours hold alpha in the top byte, then blue, green and red, so 0x0000FF is
// red.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

class PrimitivesTest : public DrawingFixture
{
protected:

    // Vertices batched by one call, which must start a batch of its own.
    template <typename Draw>
    int VerticesOf(Draw draw)
    {
        // Vertices still waiting from an earlier draw could otherwise be counted too. After the
        // flush a call that draws nothing leaves a count of 0.
        Graphics::Flush();
        draw();
        return Graphics_BatchCount();
    }
};

TEST_F(PrimitivesTest, RectangleCoversTheBoxItNamesInEitherCornerOrder)
{
    GR_Draw_Rectangle(0, 0, 9, 9, false);    // pixels 0..9
    GR_Draw_Rectangle(20, 20, 12, 12, false); // swapped corners: 13..20
    GR_Draw_Rectangle(2, 22, 9, 29, true);
    const std::vector<uint8_t> rgba = ReadTarget();
    EXPECT_EQ(Pixel(rgba, 0, 0), kWhite);
    EXPECT_EQ(Pixel(rgba, 9, 9), kWhite);
    EXPECT_EQ(Pixel(rgba, 10, 10), kBlack);
    // Pixel 12 stays black although it was named as a corner, so swapping the corners does not
    // give the same box as 12 to 20.
    EXPECT_EQ(Pixel(rgba, 12, 12), kBlack);
    EXPECT_EQ(Pixel(rgba, 13, 13), kWhite);
    EXPECT_EQ(Pixel(rgba, 19, 19), kWhite);
    ExpectMatchesReference(rgba, kSize, kSize, "primitives/rectangles.png");
}

TEST_F(PrimitivesTest, CirclePrecisionIsAMultipleOfFourFromFourToSixtyFour)
{
    const struct
    {
        // Values are cut down to a multiple of four and held to 4..64: 30 becomes 28, -8 becomes 4
        // and 65 becomes 64.
        int32_t asked, stored;
    } cases[] = {{3, 4}, {-8, 4}, {30, 28}, {64, 64}, {65, 64}, {1000, 64}, {24, 24}};
    for (const auto& c : cases)
    {
        GR_Draw_Set_Circle_Precision(c.asked);
        EXPECT_EQ(GR_Draw_Get_Circle_Precision(), c.stored) << c.asked;
        EXPECT_FLOAT_EQ(GR_Draw_CircleCos()[0], 1.0f);
        // The table has one entry more than there are segments, and that last entry closes the
        // circle at cosine 1. A quarter turn is a whole index because the precision divides by
        // four, e.g. 28 / 4 = 7.
        EXPECT_NEAR(GR_Draw_CircleCos()[c.stored], 1.0f, 1e-6f);
        EXPECT_NEAR(GR_Draw_CircleSin()[c.stored / 4], 1.0f, 1e-6f);
    }
}

TEST_F(PrimitivesTest, CirclesFollowThePrecision)
{
    // Both counts fit 24 segments: 24 triangles of 3 vertices make 72, and an outline of 24 steps
    // needs 25 points to return to its start.
    EXPECT_EQ(VerticesOf([] { GR_Draw_Circle(8, 8, 6, false); }), 72);
    EXPECT_EQ(VerticesOf([] { GR_Draw_Circle(8, 8, 6, true); }), 25);
    // Wipes the two counted circles, which would otherwise show up in the reference picture.
    GR_Draw_Clear(kBlack);

    GR_Draw_Set_Circle_Precision(4); // a diamond
    GR_Draw_Circle(7, 7, 6, false);
    GR_Draw_Set_Circle_Precision(64);
    GR_Draw_Circle(23, 7, 6, false);
    GR_Draw_Circle_Colour(7, 23, 6, 0x0000FF, 0x00FF00, false);
    GR_Draw_Set_Circle_Precision(8);
    GR_Draw_Circle(23, 23, 6, true);
    ExpectMatchesReference(ReadTarget(), kSize, kSize, "primitives/circles.png");
}

TEST_F(PrimitivesTest, HealthBarColoursFollowTheAmount)
{
    // back grey, min red, mid = merge(red, blue), max blue
    const uint32_t back = 0x404040, red = 0x0000FF, blue = 0xFF0000;
    const uint32_t mid = 0x800080; // merge(red, blue, 0.5)
    // An amount of 75 lies midway between mid at 50 and max at 100: blue is (128 + 255) / 2,
    // rounded to 0xC0, and red is 128 / 2 = 0x40.
    GR_Draw_Healthbar(1, 1, 30, 6, 75, back, red, mid, blue, 0, true, true);
    // Direction 1 grows the bar from the right. A quarter of the width reaches pixel 28 but not
    // pixel 5, which shows the back.
    GR_Draw_Healthbar(1, 9, 30, 14, 25, back, red, mid, blue, 1, true, false);
    GR_Draw_Healthbar(1, 17, 30, 22, 0, back, red, mid, blue, 0, true, true);
    // An amount of 0 without a back leaves the target untouched, unlike the bar above, which still
    // draws its back.
    GR_Draw_Healthbar(1, 25, 30, 30, 0, back, red, mid, blue, 0, false, true);
    const std::vector<uint8_t> rgba = ReadTarget();
    EXPECT_EQ(Pixel(rgba, 5, 3), 0xFFC00040u); // halfway from mid to max
    EXPECT_EQ(Pixel(rgba, 28, 3), 0xFF404040u); // the back beyond the bar
    EXPECT_EQ(Pixel(rgba, 28, 11), 0xFF4000C0u); // right-anchored, halfway from min to mid
    EXPECT_EQ(Pixel(rgba, 5, 11), 0xFF404040u);
    EXPECT_EQ(Pixel(rgba, 5, 19), 0xFF404040u); // amount 0: the back alone
    EXPECT_EQ(Pixel(rgba, 10, 27), kBlack);               // nothing at all
    ExpectMatchesReference(rgba, kSize, kSize, "primitives/healthbars.png");
}

TEST_F(PrimitivesTest, ShapesTakeTheDrawAlphaAndDepth)
{
    GR_Draw_Set_Alpha(0.5f);
    // 0.5 * 255 is 127.5 and is cut down to 0x7F, not rounded up.
    EXPECT_EQ(GR_Draw_Get_Colour(), 0x7FFFFFFFu);
    GR_SetDepth(-3.0f);
    Graphics::Flush();
    GR_Draw_Triangle_Colour(0, 0, 4, 0, 0, 4, 0xFF0000FF, 0x00FF00, 0x123456, false);
    // Asking for 0 more vertices of the same kind, texture and size returns the write position of
    // the open batch. Stepping back 3 reaches the triangle just drawn; other arguments could start
    // a new batch.
    const auto* v = static_cast<const Vertex24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, g_GraphicsDisplay.whiteTexture, 24, 0)) - 3;
    // The 0xFF in the top byte of the colour passed in is replaced by the current draw alpha.
    EXPECT_EQ(v[0].colour, 0x7F0000FFu);
    EXPECT_EQ(v[2].colour, 0x7F123456u);
    // The corner given at x 4 is stored at 5, so that the filled shape includes its last column,
    // as rectangles do.
    EXPECT_EQ(v[1].x, 5.0f);
    EXPECT_EQ(v[2].z, -3.0f);

    const struct
    {
        // Alpha is held to 0..1 before scaling, so 2.0 gives 255 and cannot wrap into other bits.
        float alpha;
        uint32_t stored;
    } alphas[] = {{2.0f, 255}, {-1.0f, 0}, {0.5f, 127}};
    for (const auto& a : alphas)
    {
        GR_Draw_Set_Alpha(a.alpha);
        EXPECT_EQ(GR_Draw_Get_Colour() >> 24, a.stored) << a.alpha;
    }
}

TEST_F(PrimitivesTest, DepthIsHeldToTheViewRangeSoDeepLayersStillDraw)
{
    const struct
    {
        float asked, stored;
    } depths[] = {{20000.0f, 16000.0f}, {16000.0f, 16000.0f}, {-15000.0f, -15000.0f}, {-20000.0f, -16000.0f}};
    for (const auto& d : depths) {
        GR_SetDepth(d.asked);
        EXPECT_EQ(GR_GetDepth(), d.stored) << d.asked;
    }
    // The 2D view sees up to z 16000; a layer deeper than that is drawn there.
    for (int i = 0; i < 3; ++i) {
        // The first three depths are drawn as well; the fourth is checked for its stored value
        // alone.
        GR_SetDepth(depths[i].asked);
        GR_Draw_Rectangle(i * 8, 0, i * 8 + 5, 5, false);
    }
    const std::vector<uint8_t> rgba = ReadTarget();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Pixel(rgba, i * 8 + 2, 2), kWhite) << depths[i].asked;
}

TEST_F(PrimitivesTest, DegenerateWideLineAndArrowDrawNothing)
{
    // Equal end points give a length of zero and so no direction to widen along.
    EXPECT_EQ(VerticesOf([] { GR_Draw_Line_Width(3, 3, 3, 3, 4); }), 0);
    EXPECT_EQ(VerticesOf([] { GR_Draw_Arrow(3, 3, 3, 3, 4); }), 0);
    EXPECT_EQ(VerticesOf([] { GR_Draw_Line_Width(0, 3, 10, 3, 4); }), 4);
    EXPECT_EQ(VerticesOf([] { GR_Draw_Arrow(0, 3, 10, 3, 4); }), 3); // the head follows the shaft's own batch
}

TEST_F(PrimitivesTest, RoundRectCornersAreCappedByTheBox)
{
    // The box is 5 wide while the corner radius asked for is 10, so the corners have to shrink to
    // stay inside it.
    GR_Draw_RoundRect(2, 2, 7, 29, 10, 10, false); // narrower than the radius
    GR_Draw_RoundRect(12, 2, 29, 14, 10, 10, false);
    GR_Draw_RoundRect_Colour(12, 18, 29, 29, 6, 6, 0x00FF00, 0xFF0000, true);
    ExpectMatchesReference(ReadTarget(), kSize, kSize, "primitives/roundrects.png");
}

TEST_F(PrimitivesTest, QuadColoursEncodeCornersWhenAsked)
{
    const uint32_t* plain = GR_Get_QuadColours(0xFFFFFF, 1.0f);
    EXPECT_EQ(plain[0], 0xFFFFFFFFu);
    g_DrawSwitches.cornerId = true;
    const uint32_t* ids = GR_Get_QuadColours(0xFFFFFF, 1.0f);
    // With cornerId on, bit 0 and bit 16 carry the corner number: corner 1 sets bit 0, corner 2
    // sets bit 16 and corner 3 sets both. The colour's own values in these two bits are lost.
    EXPECT_EQ(ids[0], 0xFFFEFFFEu);
    EXPECT_EQ(ids[1], 0xFFFEFFFFu);
    EXPECT_EQ(ids[2], 0xFFFFFFFEu);
    EXPECT_EQ(ids[3], 0xFFFFFFFFu);
    const uint32_t* half = GR_Get_QuadColours(0x123456, 0.5f);
    EXPECT_EQ(half[0], 0x7F123456u);
    // Corner 3 of 0x123456 gains both bits, turning 0x12 into 0x13 and 0x56 into 0x57.
    EXPECT_EQ(half[3], 0x7F133457u);
    g_DrawSwitches.cornerId = false;
    EXPECT_EQ(GR_Get_QuadColours(0xFFFFFF, 0.5f)[2], 0x7FFFFFFFu);
    EXPECT_EQ(GR_Get_QuadColours(0x10, 3.0f)[0], 0xFF000010u);
    EXPECT_EQ(GR_Get_QuadColours(0x10, -1.0f)[0], 0x00000010u);
}

TEST_F(PrimitivesTest, BuilderStagesAtMost1001VerticesAndEndCanRepeat)
{
    ASSERT_TRUE(GR_Draw_Primitive_Begin(PRIM_POINTLIST, -1));
    for (int i = 0; i < 1005; ++i)
        GR_Draw_Vertex(static_cast<float>(i % 32), 0);
    // The last 4 of the 1005 vertices are dropped. End keeps what was staged, so the second End
    // draws the same 1001 again.
    EXPECT_EQ(VerticesOf([] { GR_Draw_Primitive_End(); }), 1001);
    EXPECT_EQ(VerticesOf([] { GR_Draw_Primitive_End(); }), 1001);

    // Begin empties the staged vertices; the two added next are therefore the whole primitive.
    ASSERT_TRUE(GR_Draw_Primitive_Begin(PRIM_TRIANGLELIST, -1));
    GR_Draw_Vertex(0, 0);
    GR_Draw_Vertex(1, 0);
    EXPECT_EQ(VerticesOf([] { GR_Draw_Primitive_End(); }), 0); // too few for a triangle
    GR_Draw_Primitive_Begin(9, -1);
    GR_Draw_Vertex(0, 0);
    EXPECT_EQ(VerticesOf([] { GR_Draw_Primitive_End(); }), 0); // no such kind
}

TEST_F(PrimitivesTest, BuilderDrawsItsVerticesWithTheirColours)
{
    ASSERT_TRUE(GR_Draw_Primitive_Begin(PRIM_TRIANGLESTRIP, -1));
    GR_Draw_Vertex_Colour(0, 0, 0x0000FF, 1.0f);
    GR_Draw_Vertex_Colour(32, 0, 0x0000FF, 1.0f);
    GR_Draw_Vertex_Colour(0, 32, 0x0000FF, 1.0f);
    GR_Draw_Vertex_Colour(32, 32, 0x0000FF, 1.0f);
    GR_Draw_Primitive_End();
    // This pixel belongs to the strip's second triangle, so it shows that the fourth vertex was
    // used.
    EXPECT_EQ(Pixel(ReadTarget(), 31, 31), 0xFF0000FFu);
}

TEST_F(PrimitivesTest, BuilderRefusesATextureThatIsNoPage)
{
    g_ErrorsSilenced = 1;
    // 5 names no page here, and 1 << 40 would turn into 0 if it were narrowed to 32 bits, so the
    // check has to look at the full value.
    for (int64_t value : {int64_t{5}, int64_t{1} << 40})
    {
        g_ErrorRaised = 0;
        EXPECT_FALSE(GR_Draw_Primitive_Begin(PRIM_POINTLIST, value));
        EXPECT_EQ(g_ErrorRaised, 1);
        GR_Draw_Vertex(0, 0);
        EXPECT_EQ(VerticesOf([] { GR_Draw_Primitive_End(); }), 1); // reset to the new kind, untextured
    }
    g_ErrorsSilenced = 0;
}
} // namespace

namespace
{
// Calls a drawing builtin by name with real arguments.
double CallBuiltin(const char* name, std::initializer_list<double> reals)
{
    std::vector<RValue> args;
    for (double v : reals)
    {
        RValue arg{};
        RValue_FromReal(&arg, v);
        args.push_back(arg);
    }
    RValue result{};
    // The result starts at -99 so that a builtin which sets no result can be told apart;
    // draw_set_swf_aa_level is expected to leave it.
    RValue_FromReal(&result, -99);
    for (const DrawingBuiltin& row : Builtins_PrimitiveTable())
        if (std::strcmp(row.name, name) == 0)
        {
            EXPECT_EQ(row.argumentCount, static_cast<int32_t>(reals.size())) << name;
            row.function(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
            return result.real;
        }
    ADD_FAILURE() << "no builtin " << name;
    return 0;
}

TEST(PrimitiveBuiltins, ColourAndStateBuiltinsGiveTheirResults)
{
    // Rows run in order, and the getter for the skeleton blend modes relies on the setter before
    // it. make_colour_rgb does not clamp, so 300 stays 300, while the hsv form does: -40 and 999
    // count as 0 and 255, which gives pure red.
    const struct
    {
        const char* name;
        std::initializer_list<double> args;
        double expected;
    } cases[] = {
        {"make_colour_rgb", {300, 0, 0}, 300},
        {"make_color_rgb", {1, 2, 3}, 0x030201},
        {"make_colour_hsv", {0, 0, 255}, 0xFFFFFF},
        {"make_colour_hsv", {-40, 999, 255}, 0x0000FF},
        {"colour_get_hue", {0xFF0000}, 170},
        {"color_get_saturation", {0x808080}, 0},
        {"colour_get_value", {0x808080}, 128},
        {"colour_get_blue", {0x123456}, 0x12},
        {"merge_colour", {0x000000, 0x0000FF, 0.5}, 0x000080},
        {"draw_enable_skeleton_blendmodes", {1}, -1},
        {"draw_get_enable_skeleton_blendmodes", {}, 1},
        {"draw_set_swf_aa_level", {3}, -99},
        {"draw_get_swf_aa_level", {}, 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CallBuiltin(c.name, c.args), c.expected) << c.name;

    GR_Draw_Set_Alpha(0.5f);
    CallBuiltin("draw_set_colour", {0x123456});
    EXPECT_EQ(CallBuiltin("draw_get_color", {}), 0x123456);
    // Setting the colour replaces the lower 24 bits and keeps the alpha of 0x7F set before.
    EXPECT_EQ(GR_Draw_Get_Colour(), 0x7F123456u);
    CallBuiltin("draw_set_circle_precision", {30});
    EXPECT_EQ(CallBuiltin("draw_get_circle_precision", {}), 28);
    // This test has no fixture, so it puts the alpha and the switches back itself.
    GR_Draw_Set_Alpha(1.0f);
    g_DrawSwitches = DrawSwitches{};
}

// A page entry that an asset holds is taken, and the texture coordinates run
// over its place on the page; a copy of it that nothing holds is refused.
TEST_F(PrimitivesTest, BuilderMapsTextureCoordinatesOntoALivePageEntry)
{
    constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00;
    // An 8 x 2 page, red on the left half and green on the right.
    uint32_t texels[16];
    for (int i = 0; i < 16; ++i)
        texels[i] = i % 8 < 4 ? kRed : kGreen;
    const int page = Texture_CreateFromPixels(8, 2, reinterpret_cast<const uint8_t*>(texels), sizeof texels);
    ASSERT_GE(page, 0);
    // The entry starts at x 4 and is 4 x 2 texels, which is the green half of the page.
    TexturePageEntry entry{4, 0, 4, 2, 0, 0, 4, 2, 4, 2, int16_t(page)};
    // The copy has equal contents at another address, so accepting it would mean that entries are
    // compared by value.
    const TexturePageEntry unheld = entry;
    TexturePageEntry_Register(&entry);
    const auto leftOfQuad = [&](int64_t texture) {
        GR_Draw_Clear(kBlack);
        EXPECT_TRUE(GR_Draw_Primitive_Begin(PRIM_TRIANGLESTRIP, texture));
        GR_Draw_Vertex_Texture_Colour(0, 0, 0, 0, 0xFFFFFF, 1.0f);
        GR_Draw_Vertex_Texture_Colour(32, 0, 1, 0, 0xFFFFFF, 1.0f);
        GR_Draw_Vertex_Texture_Colour(0, 32, 0, 1, 0xFFFFFF, 1.0f);
        GR_Draw_Vertex_Texture_Colour(32, 32, 1, 1, 0xFFFFFF, 1.0f);
        GR_Draw_Primitive_End();
        // Pixel 4 of 32 is at about 0.14 across the quad. On the whole page that is texel 1, red;
        // inside the entry it is texel 4, green.
        return Pixel(ReadTarget(), 4, 16);
    };
    EXPECT_EQ(leftOfQuad(page), kRed) << "the whole page";
    EXPECT_EQ(leftOfQuad(int64_t(reinterpret_cast<intptr_t>(&entry))), kGreen) << "the entry's right half";
    TexturePageEntry_Unregister(&entry);
    g_ErrorsSilenced = 1;
    // The second value is the address accepted before; once unregistered it must be refused like
    // the copy.
    for (const TexturePageEntry* e : {&unheld, static_cast<const TexturePageEntry*>(&entry)})
    {
        g_ErrorRaised = 0;
        EXPECT_FALSE(GR_Draw_Primitive_Begin(PRIM_POINTLIST, int64_t(reinterpret_cast<intptr_t>(e))));
        EXPECT_EQ(g_ErrorRaised, 1);
    }
    g_ErrorsSilenced = 0;
    Texture_Free(page);
}
} // namespace

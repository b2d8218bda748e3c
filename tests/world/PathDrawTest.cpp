// Drawing paths and motion-planning grids on the offscreen device.
#include "graphics/backend/DrawState.h"
#include "graphics/backend/VertexBatch.h"
#include "tests/graphics/backend/DrawingFixture.h"
#include "tests/world/GameBuiltinCalls.h"
#include "world/motion/Motion_Grid.h"
#include "world/paths/Path_Class.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFF0000FF;   // as read back: R, G, B, A bytes
constexpr uint32_t kGreen = 0xFF008000;

class PathDrawTest : public DrawingFixture
{
protected:
    void TearDown() override
    {
        MPGrid_FreeAll();
        DrawingFixture::TearDown();
    }

    static CPath Line(float x1, float y1, float x2, float y2, bool closed)
    {
        CPath path;
        path.SetClosed(closed);
        path.AddPoint(x1, y1, 100);
        path.AddPoint(x2, y2, 100);
        return path;
    }
};

TEST_F(PathDrawTest, PathIsOneLineStripInTheDrawColour)
{
    GR_Draw_Set_Colour(0x0000FF);
    // 24 pixels long: 6 points, 4 pixels apart from the start.
    CPath open = Line(4.5f, 10.5f, 28.5f, 10.5f, false);
    open.Draw(0, 0, true);
    // Relative: the start lands at the given place.
    Line(104.5f, 100.5f, 128.5f, 100.5f, false).Draw(4.5f, 20.5f, false);
    const std::vector<uint8_t> rgba = ReadTarget();
    for (int x : {5, 12, 20}) {
        EXPECT_EQ(Pixel(rgba, x, 10), kRed) << x;
        EXPECT_EQ(Pixel(rgba, x, 20), kRed) << x;
        EXPECT_EQ(Pixel(rgba, x, 15), kBlack) << x;
    }
    EXPECT_EQ(Pixel(rgba, 30, 10), kBlack);

    Graphics::Flush();
    open.Draw(0, 0, true);
    EXPECT_EQ(Graphics_BatchPrimitive(), PRIM_LINESTRIP);
    EXPECT_EQ(Graphics_BatchCount(), 6);
    // Closed, 48 pixels round: 12 points and the start again.
    Graphics::Flush();
    Line(4.5f, 10.5f, 28.5f, 10.5f, true).Draw(0, 0, true);
    EXPECT_EQ(Graphics_BatchCount(), 13);
    // Without length nothing is drawn.
    Graphics::Flush();
    Line(4, 4, 4, 4, false).Draw(0, 0, true);
    CPath().Draw(0, 0, true);
    EXPECT_EQ(Graphics_BatchCount(), 0);
}

TEST_F(PathDrawTest, GridCellsAreRedWhenBlockedAndGreenWhenFree)
{
    GameBuiltinCalls builtins;
    const double grid = builtins.Number("mp_grid_create", nullptr, {0, 0, 2, 2, 8, 8});
    builtins.Number("mp_grid_add_cell", nullptr, {grid, 1, 0});
    GR_Draw_Set_Colour(0xFFFFFF);
    builtins.Number("mp_grid_draw", nullptr, {grid});
    const std::vector<uint8_t> rgba = ReadTarget();
    EXPECT_EQ(Pixel(rgba, 12, 4), kRed);
    EXPECT_EQ(Pixel(rgba, 4, 4), kGreen);
    EXPECT_EQ(Pixel(rgba, 4, 12), kGreen);
    EXPECT_EQ(Pixel(rgba, 12, 12), kGreen);
    EXPECT_EQ(Pixel(rgba, 24, 24), kBlack);
}

} // namespace

// Debug views of a physics world and of one body, drawn for real on the
// offscreen device: metres come out as pixels, library colours as draw
// colours, and only the views the flags ask for are drawn.
#include "tests/graphics/backend/DrawingFixture.h"
#include "tests/world/PhysicsTestRoom.h"

#include "graphics/backend/DrawState.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/PhysicsDebugRender.h"

#include <box2d/b2_draw.h>

namespace {

constexpr float kScale = 0.05f; // 20 pixels a metre
constexpr uint32_t kBlack = 0xFF000000;
// The bytes run alpha, blue, green, red from the top, so full red sits in the lowest byte.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0xFFFF0000;

class PhysicsDebugDrawTest : public SizedDrawingFixture<64>
{
protected:
    void SetUp() override
    {
        SizedDrawingFixture<64>::SetUp();
        room = std::make_unique<PhysicsTestRoom>(kScale, 60);
        // A static 20 x 20 box around (32, 32).
        CInstance* wall = room->Make(0, 32, 32);
        // The half sizes are 10 pixels and the density is 0, which makes the body static. The box
        // covers 22 to 42 on both axes.
        room->BindBox(wall, 10, 10, 0.0f);
        physics = wall->m_pPhysicsObject;
    }
    void TearDown() override
    {
        // The room goes before the base fixture is torn down, the reverse of the order in SetUp.
        room.reset();
        SizedDrawingFixture<64>::TearDown();
    }

    std::vector<uint8_t> Draw(uint32_t flags)
    {
        return GraphicsTest_DrawFresh(gpu, target, [&] { room->World()->DrawDebug(flags); });
    }

    std::unique_ptr<PhysicsTestRoom> room;
    CPhysicsObject* physics = nullptr;
};

TEST(PhysicsDebugColours, ChannelsAreCutToTheirLowBytes)
{
    // Each channel is multiplied by 256 and truncated: 0.5 gives 128 (0x80) and 0.9 gives 230
    // (0xE6). Red takes the low byte and blue the high one.
    EXPECT_EQ(PhysicsDebug_Colour(b2Color(0.5f, 0.9f, 0.5f)), 0x80E680);
    EXPECT_EQ(PhysicsDebug_Colour(b2Color(1.0f, 0.0f, 0.0f)), 0x000000) << "256 cut to 8 bits";
    EXPECT_EQ(PhysicsDebug_Colour(b2Color(0.0f, 0.0f, 0.999f)), 0xFF0000);
}

TEST(PhysicsDebugColours, RunnerBitsSelectTheLibrarysViews)
{
    // Bits 0x10, 0x20 and all those from 0x80 up select no library view, so they have to come out
    // as 0 and not pass through.
    const struct
    {
        uint32_t bits;
        uint32_t flags;
    } cases[] = {
        {0x01, b2Draw::e_shapeBit},      {0x02, b2Draw::e_jointBit}, {0x04, b2Draw::e_centerOfMassBit},
        {0x08, b2Draw::e_aabbBit},       {0x40, b2Draw::e_pairBit},  {0x30, 0},
        {0xFFFFFF80, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhysicsDebug_LibraryFlags(c.bits), c.flags) << c.bits;
}

TEST_F(PhysicsDebugDrawTest, ShapesAreFilledInTheLibrarysColourForTheirBodyType)
{
    const std::vector<uint8_t> shapes = Draw(0x01);
    EXPECT_EQ(Pixel(shapes, 32, 32), 0xFF80E680u) << "static bodies: (0.5, 0.9, 0.5)";
    EXPECT_EQ(Pixel(shapes, 5, 5), kBlack);
    EXPECT_EQ(Pixel(shapes, 50, 32), kBlack) << "the box ends 10 pixels out";
    EXPECT_EQ(Pixel(Draw(0x00), 32, 32), kBlack) << "no flags, no views";
    EXPECT_EQ(Pixel(Draw(0x01), 32, 32), 0xFF80E680u) << "the flags are set anew each time";
}

TEST_F(PhysicsDebugDrawTest, TransformsShowTheAxesInRedAndBlue)
{
    // 0.4 metres: 8 pixels along each axis from the centre.
    const std::vector<uint8_t> axes = Draw(0x04);
    // The x axis covers 32 to 40, so 37 lies inside it, clear of its ends and of the other axis.
    EXPECT_EQ(Pixel(axes, 37, 32), kRed);
    EXPECT_EQ(Pixel(axes, 32, 37), kBlue);
    EXPECT_EQ(Pixel(axes, 27, 27), kBlack);
}

TEST_F(PhysicsDebugDrawTest, ABodyOutlinesItsFixturesInTheDrawColour)
{
    GR_Draw_Set_Colour(0x0000FF);
    // DebugDraw takes pixels per metre, the inverse of the world's scale: 1 / 0.05 = 20.
    const std::vector<uint8_t> outline =
        GraphicsTest_DrawFresh(gpu, target, [&] { physics->DebugDraw(1.0f / kScale); });
    EXPECT_EQ(Pixel(outline, 32, 32), kBlack) << "an outline only";
    // Counts over 20 to 44, a window that holds the whole box. The full outline is near 80 pixels,
    // and the limit of 60 allows for how lines are rasterised at the corners while still failing
    // if an edge is missing.
    int32_t red = 0;
    for (int32_t y = 20; y < 45; ++y) {
        for (int32_t x = 20; x < 45; ++x)
            red += Pixel(outline, x, y) == kRed ? 1 : 0;
    }
    EXPECT_GT(red, 60) << "four edges of about 20 pixels";
    EXPECT_EQ(Pixel(outline, 5, 5), kBlack);
}

} // namespace

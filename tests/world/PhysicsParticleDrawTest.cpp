// Physics particles drawn for real with a sprite frame: which particles the
// kinds and the category select, where their quads go and in what colour.
#include "tests/graphics/sprites/SpriteDrawFixture.h"
#include "tests/world/PhysicsTestRoom.h"

#include "world/physics/Builtins_PhysicsParticle.h"
#include "world/physics/PhysicsParticleDraw.h"

#include <algorithm>

namespace {

// Sends particles through the draw builtins and checks the outcome in two ways: by the pixels that
// reach a target and by the vertices emitted. Setup makes three particles that differ in place,
// flags, colour and category, so a choice of kinds and category can be told from which of them
// appear. The sprite's origin and size then give the expected edges of the quads.
constexpr float kScale = 0.1f;

class PhysicsParticleDrawTest : public SpriteDrawFixture<32>
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the sprite frames are added through it.
        SpriteDrawFixture<32>::SetUp();
        room = std::make_unique<PhysicsTestRoom>(kScale, 60);
        sprite = AddColourFrames(1, 2);
        // The new sprite is the last in the table; the builtins take this index, not the pointer.
        spriteIndex = Sprite_Count() - 1;
        // flags, x, y, speed, colour, alpha, category
        PhysicsTest_Call(F_PhysicsParticleCreate, {0, 5, 5, 0, 0, 0xFFFFFF, 1, 3});
        // Half transparent and alone in category 4, so a test can pick out this particle by
        // category.
        PhysicsTest_Call(F_PhysicsParticleCreate, {0, 20, 5, 0, 0, 0x0000FF, 0.5, 4});
        PhysicsTest_Call(F_PhysicsParticleCreate, {8, 5, 20, 0, 0, 0xFFFFFF, 1, 3});
    }
    void TearDown() override
    {
        // The room goes before the graphics fixture beneath it, in reverse order of setup.
        room.reset();
        SpriteDrawFixture<32>::TearDown();
    }

    std::vector<Vertex24> Draw(double kinds, double category)
    {
        return Emitted([&] { PhysicsTest_Call(F_PhysicsParticleDraw, {kinds, category, static_cast<double>(spriteIndex), 0}); });
    }

    std::unique_ptr<PhysicsTestRoom> room;
    CSprite* sprite = nullptr;
    int32_t spriteIndex = 0;
};

TEST_F(PhysicsParticleDrawTest, KindsAndCategorySelectTheParticles)
{
    // Where each particle's quad lands: (5, 5), (20, 5) and (5, 20) less
    // the origin (1, 2).
    const int spots[3][2] = {{6, 4}, {21, 4}, {6, 19}};
    // Particles without flags are drawn whatever the kinds, and flagged ones when the kinds hold
    // their flag: 8 adds the third particle, 4 adds none. Category 0 takes every category.
    const struct
    {
        double kinds;
        double category;
        bool drawn[3];
    } cases[] = {
        {0, 3, {true, false, false}}, // flags 0 only, category 3 only
        {0, 0, {true, true, false}},
        {8, 0, {true, true, true}},
        {8, 3, {true, false, true}},
        {4, 0, {true, true, false}},
        {0, 5, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kinds " << c.kinds << " category " << c.category);
        // A fresh target for each case keeps one case's pixels out of the next.
        const std::vector<uint8_t> pixels = GraphicsTest_DrawFresh(gpu, target, [&] {
            PhysicsTest_Call(F_PhysicsParticleDraw, {c.kinds, c.category, static_cast<double>(spriteIndex), 0});
        });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Pixel(pixels, spots[i][0], spots[i][1]) != kBlack, c.drawn[i]) << "particle " << i;
    }
}

TEST_F(PhysicsParticleDrawTest, QuadsSitAtTheParticlesLessTheOriginInTheirColour)
{
    const std::vector<Vertex24> quad = Draw(0, 4);
    // One particle makes two triangles of three vertices.
    ASSERT_EQ(quad.size(), 6u);
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    // Taking the extremes leaves the test independent of the order of the corners.
    for (const Vertex24& v : quad) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    // 20 less the origin's 1 is 19, and the frame is 4 wide, so it ends at 23. Vertically 5 - 2 =
    // 3, up to 7.
    EXPECT_FLOAT_EQ(left, 19.0f);
    EXPECT_FLOAT_EQ(right, 23.0f);
    EXPECT_FLOAT_EQ(top, 3.0f);
    EXPECT_FLOAT_EQ(bottom, 7.0f);
    EXPECT_EQ(quad[0].colour & 0xFFFFFFu, 0x0000FFu);
    // Alpha sits in the top byte: 0.5 x 255 = 127.5, so either rounding passes.
    EXPECT_NEAR(static_cast<double>(quad[0].colour >> 24), 127.0, 1.0);

    // The extended form: one colour for all, scaled quads.
    const std::vector<Vertex24> ext = Emitted([&] {
        PhysicsTest_Call(F_PhysicsParticleDrawExt, {0, 4, static_cast<double>(spriteIndex), 0, 2, 2, 0, 0x00FF00, 1});
    });
    ASSERT_EQ(ext.size(), 6u);
    float extLeft = 1e9f, extRight = -1e9f;
    for (const Vertex24& v : ext) {
        extLeft = std::min(extLeft, v.x);
        extRight = std::max(extRight, v.x);
    }
    // The origin is scaled along with the frame: 20 - 1 x 2 = 18, plus 4 x 2 gives 26.
    EXPECT_FLOAT_EQ(extLeft, 18.0f);
    EXPECT_FLOAT_EQ(extRight, 26.0f);
    // The colour and alpha of the call replace the particle's own red and half alpha.
    EXPECT_EQ(ext[0].colour, 0xFF00FF00u);
}

TEST_F(PhysicsParticleDrawTest, NothingWithoutASprite)
{
    // Kinds 0 and category 0 would draw two particles with a valid sprite, so the empty result
    // comes from index 99.
    EXPECT_TRUE(Emitted([&] { PhysicsTest_Call(F_PhysicsParticleDraw, {0, 0, 99, 0}); }).empty());
}

} // namespace

// Particle systems drawn for real on the offscreen device and read back.
#include "animation/particles/ParticleDraw.h"
#include "animation/particles/ParticleLayers.h"
#include "world/rooms/CLayer.h"
#include "graphics/textures/EmbeddedImages.h"
#include "tests/animation/ParticleFixture.h"
#include "tests/graphics/sprites/SpriteDrawFixture.h"

#include <cstring>
#include <functional>

namespace
{
// Side of a shape image in pixels. A particle of size 1 is drawn at this size, so its image
// reaches 32 pixels to each side of its position.
constexpr int kSide = 64;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// A runner image table whose particle shapes (entries 1 to 14) are all one
// opaque 64 x 64 image: red, green, blue and white quarters from the top
// left, clockwise with white last.
std::vector<uint8_t> QuarterTable()
{
    // A 16-byte header (tag, width, height and a zero word) and then 4 bytes a pixel: 16 + 64 * 64
    // * 4 = 16400.
    constexpr uint32_t kImageBytes = 16 + kSide * kSide * 4;
    constexpr uint32_t kCount = 15;
    // The count word and 15 pairs of length and offset take 4 + 15 * 8 = 124 bytes, so the first
    // image starts at 124.
    constexpr uint32_t kDirectory = 4 + kCount * 8;
    std::vector<uint8_t> table(kDirectory + kCount * kImageBytes);
    // Copies the bytes instead of writing through a cast pointer, which keeps the access valid
    // whatever the alignment of the position.
    const auto put = [&table](uint32_t at, uint32_t value) { std::memcpy(&table[at], &value, 4); };
    put(0, kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
        const uint32_t at = kDirectory + i * kImageBytes;
        put(4 + 8 * i, kImageBytes);
        // Offsets count from the start of the table, not from the end of the directory.
        put(8 + 8 * i, at);
        std::memcpy(&table[at], "RAW ", 4);
        put(at + 4, kSide);
        put(at + 8, kSide);
        put(at + 12, 0);
        for (uint32_t y = 0; y < kSide; ++y)
            for (uint32_t x = 0; x < kSide; ++x) {
                const bool right = x >= kSide / 2, bottom = y >= kSide / 2;
                // For example (40, 10) is right of 32 and above 32, so it is green.
                const uint32_t colour = !bottom ? (right ? kGreen : kRed) : (right ? kWhite : kBlue);
                put(at + 16 + (y * kSide + x) * 4, colour);
            }
    }
    return table;
}

// Adds one particle system to a 128 by 128 offscreen target. The base fixture is set up first and
// torn down last, so the particle textures are made and freed while its set-up still stands.
class ParticleDraw : public SpriteDrawFixture<128>
{
protected:
    void SetUp() override
    {
        SpriteDrawFixture<128>::SetUp();
        m_savedFormat2 = g_fFormat2;
        // Must come before ParticleSystem_Create, which gives -1 outside layer mode.
        g_fFormat2 = true;
        Particle_Reset();
        Particle_CreateTextures();
        system = ParticleSystem_Create(-1, true);
        ClearTarget();
    }

    void TearDown() override
    {
        Particle_FreeAll();
        g_fFormat2 = m_savedFormat2;
        SpriteDrawFixture<128>::TearDown();
    }

    // The shape textures from the quarter table instead of the runner's;
    // textures may read their image later, so the table stays.
    void UseQuarterImages()
    {
        m_table = QuarterTable();
        // The quarter table is registered just long enough to make the textures from it; the
        // built-in table is then put back for whatever reads it next.
        EmbeddedImage_Register(m_table.data());
        Particle_CreateTextures();
        EmbeddedImage_Register(BuiltinImages_Table());
    }

    // Without a set-up function the type keeps its defaults: shape 0, size 1, white, opaque and a
    // life of 100 steps.
    int32_t Type(const std::function<void(int32_t)>& setUp = nullptr)
    {
        const int32_t type = ParticleType_Create();
        if (setUp)
            setUp(type);
        return type;
    }

    // White and alpha 1 leave the particles' own colours as they are, and the clear makes each
    // picture independent of the one before.
    std::vector<uint8_t> Draw()
    {
        ClearTarget();
        ParticleSystem_Draw(system, 0xFFFFFF, 1.0f);
        return ReadTarget();
    }

    int32_t system = -1;
    bool m_savedFormat2 = false;
    std::vector<uint8_t> m_table;
};

TEST_F(ParticleDraw, ShapeZeroOfSizeOneCovers64PixelsSquareAroundItsWholePixelPosition)
{
    UseQuarterImages();
    // The fractions are cut, not rounded: rounding would centre the image on (41, 51) and shift it
    // by a pixel both ways.
    Particle_Create(system, 40.7f, 50.6f, Type(), 1);
    const std::vector<uint8_t> rgba = Draw();
    // Centred on (40, 50): the image's pixels one to one from (8, 18).
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Position in the image, whose left edge is 40 - 32 = 8 and whose top edge is 50 - 32
            // = 18.
            const int u = x - 8, v = y - 18;
            uint32_t expected = kBlack;
            if (u >= 0 && u < kSide && v >= 0 && v < kSide) {
                const bool right = u >= kSide / 2, bottom = v >= kSide / 2;
                expected = !bottom ? (right ? kGreen : kRed) : (right ? kWhite : kBlue);
            }
            ASSERT_EQ(Pixel(rgba, x, y), expected) << x << "," << y;
        }
}

TEST_F(ParticleDraw, BuiltInShapeImagesLandTexelForPixel)
{
    for (int32_t shape : {0, 1, 6}) {
        ParticleSystem_ClearParticles(system);
        Particle_Create(system, 64.0f, 64.0f, Type([shape](int32_t t) { ParticleType_SetShape(t, shape); }), 1);
        const std::vector<uint8_t> rgba = Draw();
        const uint8_t* image = BuiltinImages_Table();
        int32_t offset = 0;
        // Shape n is table entry n + 1, and an entry's offset follows its length word. Shape 6 is
        // entry 7, whose offset is at byte 8 + 8 * 7 = 64.
        std::memcpy(&offset, image + 8 + 8 * (shape + 1), 4);
        const uint8_t* texels = image + offset + 16;
        int lit = 0;
        for (int v = 0; v < kSide; ++v)
            for (int u = 0; u < kSide; ++u) {
                // White with the shape in the alpha, over black.
                const int alpha = texels[(v * kSide + u) * 4 + 3];
                const int red = static_cast<int>(Pixel(rgba, 32 + u, 32 + v) & 0xFF);
                ASSERT_NEAR(red, alpha, 1) << shape << " " << u << "," << v;
                // Counts visible texels, since a fully transparent image would pass the comparison
                // above without anything having been drawn.
                lit += alpha > 0;
            }
        EXPECT_GT(lit, 0) << shape;
        // The image covers 32 to 95, so 31 and 96 are the first columns outside it.
        EXPECT_EQ(Pixel(rgba, 31, 64), kBlack);
        EXPECT_EQ(Pixel(rgba, 96, 64), kBlack);
    }
}

TEST_F(ParticleDraw, AdditiveRunsSwitchTheBlendOnceAndRestoreIt)
{
    UseQuarterImages();
    const auto colour = [](uint32_t c, float alpha, bool additive) {
        // Captures by copy, because the parameters are gone by the time the returned function
        // runs.
        return [=](int32_t t) {
            ParticleType_SetColour1(t, c);
            ParticleType_SetAlpha1(t, alpha);
            ParticleType_SetBlend(t, additive);
        };
    };
    const int32_t glow = Type(colour(0x000040, 1.0f, true));
    const int32_t plain = Type(colour(0x008000, 0.5f, false));
    uint32_t before[4];
    const int states[4] = {RS_SRCBLEND, RS_DESTBLEND, RS_SRCBLENDALPHA, RS_DESTBLENDALPHA};
    for (int i = 0; i < 4; ++i)
        before[i] = RenderStateManager::GetRenderState(states[i]);

    // Two additive particles then a normal one, all on one spot.
    for (int32_t type : {glow, glow, plain})
        Particle_Create(system, 48.0f, 48.0f, type, 1);
    ClearTarget();
    Graphics_ResetDrawCount();
    ParticleSystem_Draw(system, 0xFFFFFF, 1.0f);
    std::vector<uint8_t> rgba = ReadTarget();
    EXPECT_EQ(Graphics_GetDrawCount(), 2u); // one batch each side of the one switch
    // The white quarter: red 64 + 64 added, then half green blended normally.
    const uint32_t p = Pixel(rgba, 70, 70);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 64, 1);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 64, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(RenderStateManager::GetRenderState(states[i]), before[i]) << states[i];

    // An additive particle last is followed by the restore.
    ParticleSystem_ClearParticles(system);
    Particle_Create(system, 48.0f, 48.0f, plain, 1);
    Particle_Create(system, 48.0f, 48.0f, glow, 1);
    Graphics_ResetDrawCount();
    rgba = Draw();
    EXPECT_EQ(Graphics_GetDrawCount(), 2u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(RenderStateManager::GetRenderState(states[i]), before[i]) << states[i];
}

TEST_F(ParticleDraw, AnimatedSpriteTypesPickTheirFrameByAge)
{
    std::vector<TexturePageEntry> frames;
    // Frame i is a solid red level of i * 20 + 10, so the pixel read back tells the frame, and
    // frame 0 at level 10 still differs from the black background.
    for (uint32_t i = 0; i < 10; ++i)
        frames.push_back(WholeEntry(SolidPage(4, 4, 0xFF000000 | (i * 20 + 10)), 4, 4));
    AddSprite(4, 4, 0, 0, frames);
    const int32_t sprite = Sprite_Count() - 1;
    // A stretched animation spreads its 10 frames over the life: age 5 of 20 gives 5 * 10 / 20 =
    // 2.5, cut to frame 2. Unstretched it advances a frame a step, giving 5. Without animation it
    // stays at frame 0.
    struct Case
    {
        bool animate, stretch;
        int32_t life, updates;
        uint32_t frame;
    };
    for (const Case c : {Case{true, true, 10, 5, 5}, Case{true, true, 20, 5, 2}, Case{true, false, 20, 5, 5},
                         Case{false, false, 20, 5, 0}}) {
        ParticleSystem_ClearParticles(system);
        Particle_Create(system, 64.0f, 64.0f, Type([&](int32_t t) {
                            ParticleType_SetSprite(t, sprite, c.animate, c.stretch, false);
                            ParticleType_SetLife(t, c.life, c.life);
                        }),
                        1);
        for (int32_t i = 0; i < c.updates; ++i)
            ParticleSystem_Update(system);
        const std::vector<uint8_t> rgba = Draw();
        EXPECT_EQ(Pixel(rgba, 65, 65), 0xFF000000 | (c.frame * 20 + 10))
            << c.animate << c.stretch << " life " << c.life;
    }
}

TEST_F(ParticleDraw, DrawOrderDecidesWhichParticleEndsOnTop)
{
    const int32_t red = Type([](int32_t t) { ParticleType_SetColour1(t, 0x0000FF); });
    const int32_t green = Type([](int32_t t) { ParticleType_SetColour1(t, 0x00FF00); });
    UseQuarterImages();
    Particle_Create(system, 64.0f, 64.0f, red, 1);
    Particle_Create(system, 64.0f, 64.0f, green, 1);
    // The white quarter takes the particle's colour.
    EXPECT_EQ(Pixel(Draw(), 80, 80), kGreen);
    ParticleSystem_SetDrawOrder(system, false); // newest first, so the oldest ends on top
    EXPECT_EQ(Pixel(Draw(), 80, 80), kRed);
}

TEST_F(ParticleDraw, LifetimeZeroIsSkippedAndTheRestStillDraw)
{
    UseQuarterImages();
    Particle_Create(system, 30.0f, 30.0f, Type([](int32_t t) { ParticleType_SetLife(t, 0, 0); }), 1);
    Particle_Create(system, 90.0f, 90.0f, Type(), 1);
    const std::vector<uint8_t> rgba = Draw();
    // The image around (30, 30) would reach from -2 to 61, so this pixel would be red had the
    // particle been drawn.
    EXPECT_EQ(Pixel(rgba, 10, 10), kBlack);
    EXPECT_EQ(Pixel(rgba, 70, 70), kRed);
}

TEST_F(ParticleDraw, SystemPositionDrawColourAndAlphaApply)
{
    UseQuarterImages();
    Particle_Create(system, 30.0f, 30.0f, Type(), 1);
    // Moves the centre to (40, 50), so the image spans 8 to 71 across and 18 to 81 down.
    ParticleSystem_SetPosition(system, 10.0f, 20.0f);
    ClearTarget();
    ParticleSystem_Draw(system, 0x00FF00, 0.5f);
    const std::vector<uint8_t> rgba = ReadTarget();
    // The white quarter now lies at 40..71 x 50..81, green at half strength.
    const uint32_t p = Pixel(rgba, 60, 70);
    EXPECT_EQ(p & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 128, 1);
    // Just above the moved image, yet inside the green quarter of the unmoved one, so a lost
    // system position would show here.
    EXPECT_EQ(Pixel(rgba, 60, 10), kBlack);
}

TEST_F(ParticleDraw, RelativeOrientationTurnsTheQuadWithTheMotion)
{
    const int32_t type = Type([](int32_t t) {
        // Direction 90 points up the screen. The orientation itself is 0, so the quarter turn
        // comes entirely from the relative flag adding the direction.
        ParticleType_SetDirection(t, 90.0f, 90.0f, 0.0f, 0.0f);
        ParticleType_SetOrientation(t, 0.0f, 0.0f, 0.0f, 0.0f, true);
        // Half size makes a 32 pixel quad, whose corners lie 16 from the centre.
        ParticleType_SetSize(t, 0.5f, 0.5f, 0.0f, 0.0f);
    });
    Particle_Create(system, 50.0f, 60.0f, type, 1);
    const std::vector<Vertex24> v = Emitted([&] { ParticleSystem_Draw(system, 0xFFFFFF, 1.0f); });
    ASSERT_EQ(v.size(), 6u);
    // The image's top left corner (-16, -16) turned a quarter counter-clockwise.
    EXPECT_NEAR(v[0].x, 50.0f - 16.0f, 1e-4);
    // The screen's y grows downwards, so the turn takes the top left corner to the bottom left:
    // (-16, -16) becomes (-16, 16).
    EXPECT_NEAR(v[0].y, 60.0f + 16.0f, 1e-4);
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[2].u, 1.0f);
    EXPECT_EQ(v[2].v, 1.0f);
}

TEST_F(ParticleDraw, EmbeddedImageNamedAfterAShapeReplacesIt)
{
    const int page = SolidPage(64, 64, kBlue);
    TexturePageEntry entry = WholeEntry(page, 64, 64);
    EmbeddedImage images[] = {{"pt_shape_star_big", &entry}};
    g_EmbeddedImages = images;
    g_NumEmbeddedImages = 1;
    Particle_BindShapeImages();
    // The array is a local, so the globals must let go of it once the names have been matched.
    g_EmbeddedImages = nullptr;
    g_NumEmbeddedImages = 0;
    // The binding keeps a pointer to the entry itself, which is why it is forgotten before the
    // entry goes out of scope.
    EXPECT_EQ(Particle_ShapeReplacement(4), &entry);
    EXPECT_EQ(Particle_ShapeReplacement(0), nullptr);
    Particle_Create(system, 64.0f, 64.0f, Type([](int32_t t) { ParticleType_SetShape(t, 4); }), 1);
    const std::vector<uint8_t> rgba = Draw();
    EXPECT_EQ(Pixel(rgba, 33, 33), kBlue);
    EXPECT_EQ(Pixel(rgba, 95, 95), kBlue);
    EXPECT_EQ(Pixel(rgba, 31, 64), kBlack);
    Particle_ForgetShapeImages();
}
TEST_F(ParticleDraw, LayerElementDrawsThroughItsPlaceBlendAndSwitch)
{
    UseQuarterImages();
    Particle_Create(system, 32.0f, 32.0f, Type(), 1);
    CLayer layer;
    // The layer's 4 and the element's 16 add up to a shift of 20; the particle at 32 then puts the
    // image's left edge at 20 + 32 - 32 = 20.
    layer.x = 4.0f;
    CLayerParticleSystemElement element;
    element.id = 42;
    element.systemId = system;
    element.x = 16.0f;
    element.y = 8.0f;
    element.blend = 0x00FF00;
    ParticleSystem_Get(system)->elementId = element.id;

    ClearTarget();
    ParticleSystem_DrawElement(&layer, &element);
    std::vector<uint8_t> rgba = ReadTarget();
    // The image from (20, 8): its white quarter takes the element's green.
    EXPECT_EQ(Pixel(rgba, 19, 9), kBlack);
    EXPECT_EQ(Pixel(rgba, 21, 9), kBlack); // red times green
    EXPECT_EQ(Pixel(rgba, 60, 50), kGreen);
    EXPECT_EQ(Pixel(rgba, 84, 50), kBlack);

    // An element scaled twice over doubles the image about its own origin.
    element.xscale = element.yscale = 2.0f;
    ClearTarget();
    ParticleSystem_DrawElement(&layer, &element);
    rgba = ReadTarget();
    EXPECT_EQ(Pixel(rgba, 100, 90), kGreen);
    EXPECT_EQ(Pixel(rgba, 60, 50), kBlack);

    ParticleSystem_SetAutomaticDraw(system, false);
    ClearTarget();
    ParticleSystem_DrawElement(&layer, &element);
    EXPECT_EQ(Pixel(ReadTarget(), 100, 90), kBlack);
    // The element is a local, so the system's link to it is undone before TearDown frees the
    // system.
    ParticleSystem_Get(system)->elementId = -1;
}
} // namespace

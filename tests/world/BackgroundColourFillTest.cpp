// A background layer without a sprite fills the viewport with its colour,
// through the game's blending, write mask, alpha test and shader.
#include "graphics/backend/Matrices.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/VertexBatch.h"
#include "tests/graphics/backend/DrawingFixture.h"
#include "tests/graphics/textures/GameDataGraphicsFixture.h"
#include "tools/gamedata/GameDataShaders.h"
#include "world/backgrounds/Background_Draw.h"
#include "world/rooms/CLayer.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using RSM = RenderStateManager;

// Draws a sprite-less background element in `colour` over the whole target.
void DrawColourBackground(uint32_t colour, float alpha, int size)
{
    // Settings and element are locals, and the element only points at the settings, so both must
    // stay alive until the draw call has returned.
    LayerBackgroundSettings settings;
    settings.visible = 1;
    settings.spriteIndex = -1;
    // Only the low 24 bits are passed on: 0xFF00FF00 becomes 0x00FF00. The opacity comes from
    // alpha alone.
    settings.blend = static_cast<int32_t>(colour & 0xFFFFFFu);
    settings.alpha = alpha;
    CLayerBackgroundElement element;
    element.settings = &settings;
    const float extent = static_cast<float>(size);
    Layer_DrawBackgroundElement(CullingRect{0.0f, 0.0f, extent, extent}, nullptr, &element);
    // Sends out the batched vertices now, while the caller's states and shader still apply.
    Graphics::Flush();
}

class BackgroundColourFillTest : public DrawingFixture
{
protected:
    // Fills the target with `under`, sets the case's states, draws the
    // background colour and reads the target back.
    std::vector<uint8_t> FillOver(uint32_t under, uint32_t colour, float alpha, const std::function<void()>& states)
    {
        // Draws whatever is still batched before the clear, so that it cannot land on top of the
        // new background.
        Graphics::Flush();
        Graphics::Clear(under, 1.0f, 0, CLEAR_COLOUR);
        // The case changes states only between push and pop, so one case cannot leak into the
        // next. The draw flushes itself before the pop.
        RSM::PushStates();
        states();
        DrawColourBackground(colour, alpha, kSize);
        RSM::PopStates(false);
        // A case may have made the viewport smaller, so it is set back to the whole target by
        // hand.
        Graphics::SetViewport(0, 0, kSize, kSize);
        return ReadTarget();
    }
};

// A game shader that shows its texture coordinates: u in red, v in green.
gamedata::ShaderDesc TexcoordShader()
{
    // Only the pixel stage is replaced; the rest of the ready-made shader is kept. The new source
    // reads no texture, so the sampler list is emptied to match it.
    gamedata::ShaderDesc s = gamedata::FlashShader();
    s.name = "shTexcoord";
    s.pixel->glsl = R"(#version 330 core
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
void main()
{
    o_colour = vec4(v_texcoord, 0.0, 1.0);
}
)";
    s.pixel->samplers.clear();
    return s;
}

class BackgroundShaderFillTest : public GameDataGraphicsFixture
{
protected:
    void TearDown() override
    {
        // Deselects the game's shader before the base class tears down the game it came from.
        Shader_Set(-1);
        GameDataGraphicsFixture::TearDown();
    }
};

// The low byte is red, then green, blue and alpha: red 0x20, green 0x40 and blue 0x80 here,
// against pure green for the fill. All channels differ, so each blend result can be told apart.
constexpr uint32_t kUnder = 0xFF804020u;
constexpr uint32_t kFill = 0xFF00FF00u;

TEST_F(BackgroundColourFillTest, AnOpaqueFillGoesThroughTheGamesStates)
{
    // Each case names the states it sets and the colour that both tested corners must then show.
    // Additive blending, for example, sums per channel: 0x80 + 0, 0x40 + 0xFF held at 0xFF, and
    // 0x20 + 0 make 0xFF80FF20.
    struct Case
    {
        const char* name;
        std::function<void()> states;
        uint32_t shown;
    };
    const Case cases[] = {
        {"the default blending", [] {}, kFill},
        {"no blending", [] { RSM::SetRenderState(RS_ALPHABLENDENABLE, 0); }, kFill},
        {"blending by one and zero",
         [] {
             RSM::SetRenderState(RS_SRCBLEND, 2);
             RSM::SetRenderState(RS_DESTBLEND, 1);
         },
         kFill},
        {"additive blending adds", [] { RSM::SetBlendMode(1); }, 0xFF80FF20u},
        {"additive alpha keeps the colour channels",
         [] {
             // Only the alpha factors become one and one. Alpha 255 + 255 stays at 255, and the
             // colour channels must not turn additive with it.
             RSM::SetRenderState(RS_SRCBLENDALPHA, 2);
             RSM::SetRenderState(RS_DESTBLENDALPHA, 2);
         },
         kFill},
        {"a write mask keeps red", [] { RSM::SetRenderState(RS_COLORWRITEENABLE, 14); }, 0xFF00FF20u},
        {"an alpha test of 255 drops every pixel",
         [] {
             // The fill's alpha is 255 and has to be greater than the reference, not equal to it,
             // so 255 drops it and 254 in the next case lets it through.
             RSM::SetRenderState(RS_ALPHATESTENABLE, 1);
             RSM::SetRenderState(RS_ALPHAREF, 255);
         },
         kUnder},
        {"an alpha test below 255 passes it",
         [] {
             RSM::SetRenderState(RS_ALPHATESTENABLE, 1);
             RSM::SetRenderState(RS_ALPHAREF, 254);
         },
         kFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> pixels = FillOver(kUnder, kFill, 1.0f, c.states);
        EXPECT_EQ(Pixel(pixels, 0, 0), c.shown);
        EXPECT_EQ(Pixel(pixels, kSize - 1, kSize - 1), c.shown);
    }
}

TEST_F(BackgroundColourFillTest, AFillCoversItsViewportOnly)
{
    // The background is still drawn at the size of the whole target; the viewport alone limits it.
    // Starting at 8 with 16 pixels, it covers 8 to 23, so 7 and 24 are the first pixels outside.
    const std::vector<uint8_t> pixels = FillOver(kUnder, kFill, 1.0f, [] { Graphics::SetViewport(8, 8, 16, 16); });
    EXPECT_EQ(Pixel(pixels, 8, 8), kFill);
    EXPECT_EQ(Pixel(pixels, 23, 23), kFill);
    EXPECT_EQ(Pixel(pixels, 7, 8), kUnder);
    EXPECT_EQ(Pixel(pixels, 24, 23), kUnder);
    EXPECT_EQ(Pixel(pixels, 8, 24), kUnder);
}
TEST_F(BackgroundShaderFillTest, AGameShaderGetsTextureCoordinatesAcrossTheViewport)
{
    gamedata::GameDataWriter w;
    gamedata::WriteShaders(w, {TexcoordShader()});
    ASSERT_TRUE(Load(w));
    Shader_Set(0);
    // Fatal, since without the game's shader the corner colours would say nothing about texture
    // coordinates.
    ASSERT_TRUE(Shader_IsUserShaderCurrent()) << console.text;
    Graphics::Clear(0xFF0000FFu, 1.0f, 0, CLEAR_COLOUR);
    DrawColourBackground(kFill, 1.0f, kSize);
    const std::vector<uint8_t> pixels = ReadTarget();
    // The strip starts at the bottom left; a corner pixel's centre lies half a
    // pixel inside it.
    const auto Inside = [](int edge) { return edge == 0 ? 255 / (2 * kSize) : 255 - 255 / (2 * kSize); };
    struct Corner
    {
        int x, y;
        int u, v; // 0 or 1
    };
    // Pixel row 0 is the top, where v is 1, so (0, 0) in texture space belongs to the bottom row.
    const Corner corners[] = {{0, kSize - 1, 0, 0}, {0, 0, 0, 1}, {kSize - 1, kSize - 1, 1, 0}, {kSize - 1, 0, 1, 1}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(testing::Message() << "corner " << c.x << ", " << c.y);
        const uint32_t p = Pixel(pixels, c.x, c.y);
        // Red holds u and the next byte holds v. The tolerance of 2 covers rounding in the target
        // and the integer division in Inside.
        EXPECT_NEAR(int(p & 0xFF), Inside(c.u), 2) << std::hex << p;
        EXPECT_NEAR(int(p >> 8 & 0xFF), Inside(c.v), 2) << std::hex << p;
    }
}
} // namespace

/*
 * Draws text with a distance-field font into a render target and reads the pixels back to tell
 * which shader painted them. SetUp loads two shaders from a game data image, lets the font code
 * find its own, and selects a font with distance fields enabled; GreenOfText then draws and
 * measures. The tests check that a draw puts shader and filter state back, that text still appears
 * once the shader is forgotten, and that a shader set beforehand is left alone.
 */
#include "base/gamedata/GameData_Container.h"
#include "graphics/backend/Graphics_LoadChunks.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/ShaderDevice.h"
#include "graphics/backend/Shaders.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontSDF.h"
#include "graphics/text/TextDraw.h"
#include "tests/graphics/text/TextFixture.h"
#include "tools/gamedata/GameDataShaders.h"

namespace
{
// The distance-field shader of these tests paints white with the texture's
// alpha, so that text drawn red shows which shader drew it.
class FontSDFTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        gamedata::ShaderDesc sdf = gamedata::FlashShader();
        // The name sets this shader apart from the plain FlashShader at index 1, which plays the
        // script's shader.
        sdf.name = "__zq_sdf_shader";
        gamedata::GameDataWriter w;
        gamedata::WriteShaders(w, {sdf, gamedata::FlashShader()});
        image = w.Build();
        const GameDataImage view{image.data(), static_cast<uint32_t>(image.size())};
        ChunkCursor cursor(image.data(), static_cast<uint32_t>(image.size()));
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next())
        {
            if (cursor.Tag() == GameData_Tag("SHDR"))
            {
                ASSERT_TRUE(Shader_LoadChunk(ChunkReader(view, cursor.Tag(), cursor.Data(), cursor.Length())));
            }
        }
        // Has to follow the chunk load, since the shader must exist to be found.
        Font_FindSDFShader();
        font = Font_AddFile("DejaVuSans", 16, false, false, 32, 127);
        ASSERT_GE(font, 0);
        Font_Data(font)->EnableSDF(true);
        Text_SetFont(font);
        GR_Draw_Set_Colour(0x0000FF);
    }

    void TearDown() override
    {
        // Queued text is drawn while its shader still exists; then the shader is taken out of use
        // and the font code's reference dropped before the shaders are freed.
        Graphics::Flush();
        Shader_SetPending(nullptr);
        Shader_Apply();
        Font_ForgetSDFShader();
        Shader_FreeAll();
        Shader_ReleaseDeviceObjects();
        TextFixture::TearDown();
    }

    // The largest green value drawn: 0 when only red was drawn.
    int GreenOfText()
    {
        Graphics::Clear(0xFF000000, 1.0f, 0, CLEAR_COLOUR);
        Text_Draw(10, 10, "HH", -1, -1);
        const std::vector<uint8_t> rgba = ReadTarget();
        int green = 0, red = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
        {
            green = std::max<int>(green, rgba[i + 1]);
            red = std::max<int>(red, rgba[i]);
        }
        // White and red text both have high red, so this proves that text was drawn; without it an
        // empty target would return 0 and pass for red text.
        EXPECT_GT(red, 128);
        return green;
    }

    std::vector<uint8_t> image;
    int32_t font = -1;
};

TEST_F(FontSDFTest, DistanceFieldFontsDrawWithTheGameShaderAndLinearFiltering)
{
    ASSERT_NE(Font_GetSDFShader(), nullptr);
    const int stage = Font_GetSDFShader()->baseTextureSlot;
    // Known starting values: a filter changed by the draw and not put back would show in the
    // checks below.
    RenderStateManager::SetSamplerState(stage, SS_MAGFILTER, 0);
    RenderStateManager::SetSamplerState(stage, SS_MINFILTER, 0);
    EXPECT_GT(GreenOfText(), 128);
    // The bracket ends with the built-in shaders and the filters as they were.
    EXPECT_EQ(Shader_GetPending(), nullptr);
    EXPECT_FALSE(Shader_IsUserShaderCurrent());
    EXPECT_EQ(RenderStateManager::GetSamplerState(stage, SS_MAGFILTER), 0u);
    EXPECT_EQ(RenderStateManager::GetSamplerState(stage, SS_MINFILTER), 0u);

    // Without the game's shader the text keeps its colour.
    Font_ForgetSDFShader();
    EXPECT_EQ(GreenOfText(), 0);
}

TEST_F(FontSDFTest, AScriptShaderStaysInPlace)
{
    // Applied before the text is drawn, so that the draw meets a user shader already in place.
    Shader_Set(1);
    Shader_Apply();
    Graphics::Clear(0xFF000000, 1.0f, 0, CLEAR_COLOUR);
    Text_Draw(10, 10, "H", -1, -1);
    EXPECT_EQ(Shader_GetPending(), Shader_Get(1));
    EXPECT_TRUE(Shader_IsUserShaderCurrent());
}
} // namespace

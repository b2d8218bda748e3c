// Filters drawn for real around room layers and read back: full-target
// filters over everything drawn before them, single-layer filters over
// their own layer, the pool of temporary surfaces, the built-in uniforms and
// the parameters that reach the shader.
#include "graphics/backend/RenderStateManager.h"
#include "graphics/textures/TexturePages.h"
#include "base/console/ReportError.h"
#include "runtime/code/CurrentEvent.h"
#include "tests/graphics/backend/EffectsFixture.h"

#include <gtest/gtest.h>

using namespace gamedata;

namespace
{

// Each test builds a small game through the fixture, loads it, then either draws the room and
// checks single pixels or calls the effects manager and filter host directly. The drawing tests
// rely on layer depth: the red or white background at depth 100 is drawn first, the filter layer
// at 50 next, and a layer at 0 last. Solid squares at known positions make each expected colour
// the result of one inversion or multiplication. Surface targets, render state and temporary
// surfaces are shared global state, so several tests also check that a filter hands them back
// after use.
constexpr uint32_t kCyan = 0xFFFFFF00;    // red inverted
// Red is the lowest byte and alpha the highest. Inverting flips the three colour bytes and leaves
// alpha at FF, so green 00FF00 becomes FF00FF.
constexpr uint32_t kMagenta = 0xFFFF00FF; // green inverted

class FilterRenderTest : public EffectsFixture
{
protected:
    std::vector<uint8_t> DrawAndRead()
    {
        DrawRoom();
        return ReadTarget();
    }

    // The one pool entry there is.
    static TempSurfaceEntry OnlyEntry()
    {
        // The size check does not stop the test, so an empty pool yields a default entry instead
        // of calling front() on an empty vector. The entry is returned by value, which lets a
        // caller compare it with the pool's state a frame later.
        const std::vector<TempSurfaceEntry>& entries = EffectsManager::TempSurfaces().Entries();
        EXPECT_EQ(entries.size(), 1u);
        return entries.empty() ? TempSurfaceEntry{} : entries.front();
    }

    // A layer on the room's red background, filtered by "invert".
    void LoadOnRed(RoomLayerDesc filtered)
    {
        GameDataWriter w = Game({InvertFilterShader("invert_shader"), InvertFilterShader("_filter_inv_shader"),
                                 TintFilterShader("tint_shader")});
        // Depth 100 puts the background behind the filtered layers, which the tests place at depth
        // 50, so red is already in the target when the filter runs.
        RoomLayerDesc background = Layer("background", 1, 100);
        background.sprites = {Solid(kRoomSize, kRed)};
        WriteRoom(w, {background, std::move(filtered)});
        Load(w);
    }
};

TEST_F(FilterRenderTest, AFullTargetFilterInvertsWhatWasDrawnBeforeItAndReusesItsSurface)
{
    GameDataWriter w = Game({InvertFilterShader("_filter_inv_shader")});
    RoomLayerDesc background = Layer("background", 1, 100);
    background.sprites = {Solid(kRoomSize, kRed)};
    RoomLayerDesc top = Layer("top", 3, 0);
    // This square covers pixels 0 to 7 in both directions, so (4, 4) shows it and (9, 4) lies just
    // outside, on the inverted background.
    top.sprites = {Solid(8, kBlue, 0, 0)};
    // The filter layer's own green square is drawn before its filter runs.
    RoomLayerDesc filter = Layer("filter_inv", 2, 50);
    filter.sprites = {Solid(8, kGreen, 16, 16)};
    WriteRoom(w, {background, filter, top});
    Load(w);
    ASSERT_NE(EffectOf(RoomLayer("filter_inv")), nullptr);

    std::vector<uint8_t> pixels = DrawAndRead();
    EXPECT_EQ(Pixel(pixels, 40, 40), kCyan);
    EXPECT_EQ(Pixel(pixels, 63, 63), kCyan);
    // The filter layer's own green is inverted too, which shows that a full-target filter includes
    // its own layer and not only those behind it.
    EXPECT_EQ(Pixel(pixels, 20, 20), kMagenta);
    EXPECT_EQ(Pixel(pixels, 4, 4), kBlue) << "drawn after the filter";
    EXPECT_EQ(Pixel(pixels, 9, 4), kCyan);
    // A surface target, saved render state or pending shader left behind by the filter would leak
    // into whatever is drawn next.
    EXPECT_EQ(GR_Surface_GetStackDepth(), 0);
    EXPECT_EQ(RenderStateManager::StackDepth(), 0);
    EXPECT_EQ(Shader_GetPending(), nullptr);

    // Back in the pool the same frame, taken again the next.
    const TempSurfaceEntry first = OnlyEntry();
    EXPECT_FALSE(first.inUse);
    EXPECT_EQ(first.width, kRoomSize);
    EXPECT_TRUE(GR_Surface_Exists(first.surface));
    // One step without use lies between the two frames. The entry must survive it, and the second
    // draw must take the same surface rather than add another to the pool.
    EffectsManager::Step(nullptr);
    pixels = DrawAndRead();
    EXPECT_EQ(Pixel(pixels, 40, 40), kCyan);
    const TempSurfaceEntry second = OnlyEntry();
    EXPECT_EQ(second.surface, first.surface);
    EXPECT_FALSE(second.inUse);
}

TEST_F(FilterRenderTest, ASingleLayerFilterInvertsOnlyItsLayer)
{
    RoomLayerDesc filtered = Layer("square", 2, 50);
    filtered.effectType = "invert";
    filtered.sprites = {Solid(8, kGreen, 16, 16)};
    LoadOnRed(filtered);
    // Checked first, so that the pixel results below are known to come from the single-layer path
    // and not from a full-target filter.
    ASSERT_EQ(Effect_FindMember(EffectOf(RoomLayer("square"))->host, "vrAffectsSingleLayerOnly")->v32, 1);

    const std::vector<uint8_t> pixels = DrawAndRead();
    EXPECT_EQ(Pixel(pixels, 20, 20), kMagenta);
    // The square covers pixels 16 to 23. The corners (16, 16) and (23, 23) must be inverted while
    // 15 and 24 stay red, which catches a layer surface drawn back shifted or scaled by one pixel.
    EXPECT_EQ(Pixel(pixels, 16, 16), kMagenta);
    EXPECT_EQ(Pixel(pixels, 23, 23), kMagenta);
    EXPECT_EQ(Pixel(pixels, 15, 20), kRed);
    EXPECT_EQ(Pixel(pixels, 24, 20), kRed);
    EXPECT_EQ(Pixel(pixels, 50, 50), kRed);
    EXPECT_EQ(GR_Surface_GetStackDepth(), 0);
    EXPECT_EQ(RenderStateManager::StackDepth(), 0);
    // The host gives up its surface at the end of the layer, and the pool entry is free again in
    // the same frame.
    EXPECT_EQ(static_cast<FilterHost*>(EffectOf(RoomLayer("square"))->host)->singleLayerSurface, -1);
    EXPECT_FALSE(OnlyEntry().inUse);
}

TEST_F(FilterRenderTest, ASingleLayerFilterOverALayerDrawingNothingChangesNoPixel)
{
    RoomLayerDesc empty = Layer("empty", 2, 50);
    empty.effectType = "invert";
    LoadOnRed(empty);
    const std::vector<uint8_t> filtered = DrawAndRead();

    // Removing the effect gives a reference frame of the same room. The whole buffers are
    // compared, so a change at any pixel fails, and the red check rules out two frames that are
    // equal but both wrong.
    Fx("layer_clear_fx", {Str("empty")});
    const std::vector<uint8_t> plain = DrawAndRead();
    EXPECT_EQ(Pixel(plain, 32, 32), kRed);
    EXPECT_EQ(filtered, plain);
}

TEST_F(FilterRenderTest, ParametersReachTheShaderClippedToTheirDeclaredCount)
{
    GameDataWriter w = Game();
    // g_Offsets holds 2 elements in each of 2 array entries, so 4 values in all. Of the six values
    // set below, 1 to 4 must arrive and 5 and 6 must be dropped.
    WriteEffects(w, {EffectDesc{"tint", R"({"type": "filter", "parameters": [
        {"name": "g_Tint", "type": "float", "elements": 4, "defaults": [0, 1, 0, 1]},
        {"name": "g_Offsets", "type": "float", "elements": 2, "arraysize": 2}]})"}});
    RoomLayerDesc background = Layer("background", 1, 100);
    background.sprites = {Solid(kRoomSize, 0xFFFFFFFF)};
    RoomLayerDesc filter = Layer("wash", 2, 50, 6);
    filter.effectType = "tint";
    WriteRoom(w, {background, filter});
    Load(w);
    EffectInstance* tint = EffectOf(RoomLayer("wash"));
    ASSERT_NE(tint, nullptr);
    // Six values for a parameter of four: a write of all six would not fit
    // the uniform and be refused.
    Fx("fx_set_parameter", {Object(tint), Str("g_Offsets"), Num(1), Num(2), Num(3), Num(4), Num(5), Num(6)});

    ConsoleCapture output(g_pMainConsole);
    const std::vector<uint8_t> pixels = DrawAndRead();
    EXPECT_EQ(Pixel(pixels, 10, 10), kGreen) << "white times the tint";
    const Shader* shader = static_cast<FilterHost*>(tint->host)->shader;
    EXPECT_EQ(UniformFloat(shader, "g_Offsets", 0), 1.0f);
    EXPECT_EQ(UniformFloat(shader, "g_Offsets", 4), 2.0f);
    // The last argument is a byte offset. Each array entry starts on a 16-byte boundary, so the
    // third value, the first of entry 1, is at 16 and not at 8.
    EXPECT_EQ(UniformFloat(shader, "g_Offsets", 16), 3.0f);
    EXPECT_EQ(UniformFloat(shader, "g_Offsets", 20), 4.0f);
    EXPECT_EQ(output.Text(), "");
}

TEST_F(FilterRenderTest, AReleasedPoolEntryIsFreedByTheThirdStepWithoutUse)
{
    Load(Game());
    const int32_t surface = EffectsManager::AcquireTempSurface(16, 8);
    ASSERT_GE(surface, 0);
    // The second request has the same size but must get a different surface, as the first is still
    // held. This second entry is not released in the test.
    EXPECT_EQ(EffectsManager::AcquireTempSurface(16, 8) == surface, false) << "in use: another one";
    EffectsManager::ReleaseTempSurface(surface);
    EffectsManager::Step(nullptr);
    EffectsManager::Step(nullptr);
    EXPECT_TRUE(GR_Surface_Exists(surface));
    // Counted before the third step, so that exactly one entry must go: the released one. The
    // entry still in use has seen the same steps and stays.
    const size_t entries = EffectsManager::TempSurfaces().Entries().size();
    EffectsManager::Step(nullptr);
    EXPECT_FALSE(GR_Surface_Exists(surface));
    EXPECT_EQ(EffectsManager::TempSurfaces().Entries().size(), entries - 1);

    // Taken again in time, an entry stays.
    const int32_t kept = EffectsManager::AcquireTempSurface(4, 4);
    EffectsManager::ReleaseTempSurface(kept);
    EffectsManager::Step(nullptr);
    // Taking the entry again restarts its count. Without that, the two steps after the next
    // release would make three in total and free it.
    EXPECT_EQ(EffectsManager::AcquireTempSurface(4, 4), kept);
    EffectsManager::ReleaseTempSurface(kept);
    EffectsManager::Step(nullptr);
    EffectsManager::Step(nullptr);
    EXPECT_TRUE(GR_Surface_Exists(kept));

    ConsoleCapture trace(g_pDebugConsole);
    EffectsManager::ReleaseTempSurface(kept);
    EXPECT_NE(trace.Text().find("not in use"), std::string::npos);
    // This is the third step since the last valid release. Had the refused release restarted the
    // count, the surface would still exist here.
    EffectsManager::Step(nullptr);
    EXPECT_FALSE(GR_Surface_Exists(kept)) << "releasing a free entry again does not keep it longer";
}

// With no surface targeted the layer's surface has the display size; one
// that cannot be made fails the target set and leaves the target as it was.
TEST_F(FilterRenderTest, ASingleLayerFilterWithoutATargetSurfaceDrawsAtTheDisplaySize)
{
    Load(Game());
    EffectInstance* effect = AsEffect(Fx("fx_create", {Str("invert")}));
    effect->SetSingleLayer(true);
    auto* host = static_cast<FilterHost*>(effect->host);
    ASSERT_EQ(GR_Surface_GetTarget(), -1);
    const CurrentEventScope draw(-1, 8, 0);
    // The failing case raises an error on purpose. Silencing lets the test observe it through
    // g_ErrorRaised, and the checks in the loop do not end the test early, so the old value is
    // restored.
    const uint8_t wasSilenced = g_ErrorsSilenced;
    g_ErrorsSilenced = 1;
    struct Case
    {
        int32_t width, height;
        bool made;
    };
    for (const Case c : {Case{40, 24, true}, Case{20000, 1, false}}) {
        SCOPED_TRACE(c.width);
        g_GraphicsDisplay.displayWidth = c.width;
        g_GraphicsDisplay.displayHeight = c.height;
        g_ErrorRaised = 0;
        ::testing::internal::CaptureStderr(); // the size limit's message box
        host->LayerBegin(0);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_ErrorRaised, c.made ? 0 : 1);
        EXPECT_EQ(host->singleLayerSurface >= 0, c.made);
        if (!c.made) {
            EXPECT_EQ(GR_Surface_GetTarget(), -1);
            // LayerEnd is skipped because the failed LayerBegin set no target, so there is nothing
            // to undo.
            continue;
        }
        EXPECT_EQ(GR_Surface_GetWidth(host->singleLayerSurface), c.width);
        EXPECT_EQ(GR_Surface_GetHeight(host->singleLayerSurface), c.height);
        host->LayerEnd(0);
        EXPECT_EQ(GR_Surface_GetTarget(), -1);
    }
    g_ErrorsSilenced = wasSilenced;
}

TEST_F(FilterRenderTest, TheTexelSizeOfAnEmptyTargetIsZero)
{
    Load(Game());
    auto* host = static_cast<FilterHost*>(AsEffect(Fx("fx_create", {Str("invert")}))->host);
    Shader_SetPending(host->shader);
    Shader_Apply();
    host->elapsedTime = 1500000;
    // The arguments are the target's width and height, the camera offset and the premultiply flag.
    // A width of 0 must give a texel size of 0 rather than a division by zero, and the elapsed
    // 1500000 microseconds are uploaded as 1.5 seconds.
    host->UploadBuiltinUniforms(0, 0, 3.0f, 4.0f, true);
    EXPECT_EQ(UniformFloat(host->shader, "vr_pSurfaceTexelSize", 0), 0.0f);
    EXPECT_EQ(UniformFloat(host->shader, "vr_pSurfaceTexelSize", 4), 0.0f);
    EXPECT_EQ(UniformFloat(host->shader, "vr_pSurfaceDimensions", 0), 0.0f);
    EXPECT_EQ(UniformFloat(host->shader, "vr_vTime"), 1.5f);
    EXPECT_EQ(UniformFloat(host->shader, "vr_pCamOffset", 4), 4.0f);
    EXPECT_EQ(UniformFloat(host->shader, "vr_pPreMultiplyAlpha"), 1.0f);

    host->UploadBuiltinUniforms(64, 32, 0.0f, 0.0f, false);
    EXPECT_EQ(UniformFloat(host->shader, "vr_pSurfaceTexelSize", 0), 1.0f / 64.0f);
    EXPECT_EQ(UniformFloat(host->shader, "vr_pSurfaceTexelSize", 4), 1.0f / 32.0f);
    EXPECT_EQ(UniformFloat(host->shader, "vr_pSurfaceDimensions", 4), 32.0f);
    EXPECT_EQ(UniformFloat(host->shader, "vr_pPreMultiplyAlpha"), 0.0f);
    // Negative sizes are treated like zero.
    EXPECT_EQ(Filter_TexelSize(-3), 0.0f);
}

TEST_F(FilterRenderTest, ASamplerParameterBindsABitmapSpriteButNotASkeletonSprite)
{
    GameDataWriter w = Game();
    WriteEffects(w, {EffectDesc{"tint", R"({"type": "filter", "parameters": [
        {"name": "g_Overlay", "type": "sampler", "elements": 1, "options": "repeat"}]})"}});
    Load(w);
    auto* host = static_cast<FilterHost*>(AsEffect(Fx("fx_create", {Str("tint")}))->host);
    // The stage checks below use texture stage 1 directly, so they mean nothing unless the
    // parameter was given that slot.
    ASSERT_EQ(host->parameterUniforms[0], 1) << "the sampler's slot";
    Shader_SetPending(host->shader);
    Shader_Apply();
    // Cleared first, so that a null texture after the refused calls proves they bound nothing.
    Graphics::SetTexture(1, nullptr);

    CSprite* skeleton = AddColourFrames();
    // Only the kind differs from an ordinary sprite with frames, so the refusal is due to the kind
    // and not to missing images.
    skeleton->kind = SPRITE_KIND_SKELETON;
    EXPECT_FALSE(host->BindSamplerParameter(0, skeleton->index));
    EXPECT_FALSE(host->BindSamplerParameter(0, 999));
    EXPECT_EQ(RenderStateManager::GetStageTexture(1), nullptr);
    EXPECT_EQ(UniformFloat(host->shader, "g_OverlayDimensions", 0), 0.0f);

    CSprite* bitmap = AddSprite(8, 4, 0, 0, {WholeEntry(SolidPage(8, 4, kRed), 8, 4)});
    EXPECT_TRUE(host->BindSamplerParameter(0, bitmap->index));
    EXPECT_EQ(RenderStateManager::GetStageTexture(1), Texture_GetSlot(bitmap->GetFrameTexture(0).entry->tp)->texture);
    // The size of the bound sprite, 8 by 4, is uploaded alongside the texture. After the refused
    // calls it was still 0.
    EXPECT_EQ(UniformFloat(host->shader, "g_OverlayDimensions", 0), 8.0f);
    EXPECT_EQ(UniformFloat(host->shader, "g_OverlayDimensions", 4), 4.0f);
    EXPECT_EQ(RenderStateManager::GetSamplerState(1, SS_ADDRESSU), 0u) << "repeat";
    EXPECT_EQ(RenderStateManager::GetSamplerState(1, SS_MAGFILTER), 0u) << "point";
    // Unbinds the sprite's texture so that it does not stay on the stage after the test.
    Graphics::SetTexture(1, nullptr);
}

} // namespace

/*
 * Tests the render and sampler states in two layers: the manager that records wanted values,
 * tracks which differ from the applied ones and keeps a stack of them, and the state manager that
 * turns them into device objects. The stack tests work on static state, so the fixture applies and
 * resets it around each test and captures the console to compare messages. The device tests draw,
 * because pending states take effect with a draw.
 */
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/StateManager.h"
#include "tests/graphics/backend/GraphicsFixture.h"

namespace
{
class RenderStateStack : public ::testing::Test
{
protected:
    // Applying after the reset leaves nothing dirty, which the tests that expect AnyDirty to be 0
    // rely on.
    void SetUp() override
    {
        saved = g_pDebugConsole;
        g_pDebugConsole = &console;
        RenderStateManager::Reset();
        RenderStateManager::ApplyDirty();
    }
    void TearDown() override
    {
        // The stack is static, so entries left by one test would shift the depths seen by the
        // next.
        while (RenderStateManager::StackDepth() > 0)
            RenderStateManager::PopStates(false);
        RenderStateManager::Reset();
        // The capturing console dies with the fixture, so the global pointer must not keep
        // pointing at it.
        g_pDebugConsole = saved;
    }
    CapturingConsole console;
    tagIConsole* saved = nullptr;
};

TEST_F(RenderStateStack, OverflowAndUnderflowPrintTheirMessages)
{
    // Pushes the values 0 to 30 into entries 0 to 30, which still fits without a message.
    for (uint32_t i = 0; i < 31; ++i)
    {
        RenderStateManager::SetRenderState(RS_FOGCOLOR, i);
        RenderStateManager::PushStates();
    }
    EXPECT_EQ(console.text, "");
    RenderStateManager::SetRenderState(RS_FOGCOLOR, 31);
    // This push stores 31 but the depth stays at 31, so the next pop goes to entry 30 and the
    // value 31 never comes back.
    RenderStateManager::PushStates(); // the 32nd
    EXPECT_EQ(console.text, "GPU state stack has run out of space\n");
    EXPECT_EQ(RenderStateManager::StackDepth(), 31);

    // Entry 31 was overwritten by the 32nd push; the rest come back in order.
    RenderStateManager::PopStates(false);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_FOGCOLOR), 30u);
    for (int expected = 29; expected >= 0; --expected)
    {
        RenderStateManager::PopStates(false);
        EXPECT_EQ(RenderStateManager::GetRenderState(RS_FOGCOLOR), static_cast<uint32_t>(expected));
    }
    console.text.clear();
    RenderStateManager::SetRenderState(RS_FOGCOLOR, 99);
    // At depth 0 a pop prints its message and still loads entry 0, which replaces the 99 just set.
    RenderStateManager::PopStates(false);
    EXPECT_EQ(console.text, "Attempting to drop below bottom of GPU state stack\n");
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_FOGCOLOR), 0u); // entry 0 restored

    console.text.clear();
    EXPECT_EQ(RenderStateManager::PeekPrevState(RS_FOGCOLOR), 0u);
    EXPECT_EQ(console.text, "RenderStateManager::PeekPrevState() - state stack is empty so nothing to read\n");
}

TEST_F(RenderStateStack, SamplerSetBackToAppliedClearsOnlyItsOwnBit)
{
    // The applied value of both states is 1, so setting 0 makes them dirty. Returning stage 3 to 1
    // must not clear the mark of stage 5.
    RenderStateManager::SetSamplerState(3, SS_MAGFILTER, 0);
    RenderStateManager::SetSamplerState(5, SS_ADDRESSU, 0);
    RenderStateManager::SetSamplerState(3, SS_MAGFILTER, 1); // back to applied
    EXPECT_NE(RenderStateManager::AnyDirty(), 0u);
    // The plain getter gives the wanted value, the other one the value last applied.
    EXPECT_EQ(RenderStateManager::GetSamplerState(5, SS_ADDRESSU), 0u);
    EXPECT_EQ(RenderStateManager::GetAppliedSamplerState(5, SS_ADDRESSU), 1u);
    RenderStateManager::SetSamplerState(5, SS_ADDRESSU, 1);
    EXPECT_EQ(RenderStateManager::AnyDirty(), 0u);
}

TEST_F(RenderStateStack, OutOfRangeIndicesAreIgnored)
{
    // The stage 8, the sampler state 10 and the render state 36 lie outside the tables. Setters
    // drop such calls without marking anything dirty, and getters answer 0.
    RenderStateManager::SetSamplerState(8, 0, 5);
    RenderStateManager::SetSamplerState(0, 10, 5);
    RenderStateManager::SetRenderState(36, 5);
    EXPECT_EQ(RenderStateManager::AnyDirty(), 0u);
    EXPECT_EQ(RenderStateManager::GetRenderState(36), 0u);
    EXPECT_EQ(RenderStateManager::GetSamplerState(8, 0), 0u);
}

TEST(StateManagerTables, FactorComparisonAndStencilMappings)
{
    struct Case
    {
        // The alpha column differs for four factors: 3 and 4 become 5 and 6, and 9 and 10 become 7
        // and 8. The inputs 0, 12 and 16 fall back to 1 in both columns.
        uint32_t in, colour, alpha;
    } blend[] = {{0, 1, 1},  {1, 1, 1},  {2, 2, 2},  {3, 3, 5},   {4, 4, 6},   {5, 5, 5},   {6, 6, 6},  {7, 7, 7},
                 {8, 8, 8},  {9, 9, 7},  {10, 10, 8}, {11, 11, 11}, {12, 1, 1}, {14, 14, 14}, {15, 15, 15}, {16, 1, 1}};
    for (const Case& c : blend)
    {
        EXPECT_EQ(StateManager_BlendFactor(c.in), c.colour) << c.in;
        EXPECT_EQ(StateManager_BlendFactorAlpha(c.in), c.alpha) << c.in;
    }
    for (uint32_t v = 1; v <= 7; ++v)
        EXPECT_EQ(StateManager_ComparisonFunc(v), v);
    // Values outside 1..7 fall back to 8, the comparison that always passes.
    EXPECT_EQ(StateManager_ComparisonFunc(0), 8u);
    EXPECT_EQ(StateManager_ComparisonFunc(9), 8u);
    for (uint32_t v = 2; v <= 8; ++v)
        EXPECT_EQ(StateManager_StencilOp(v), v);
    EXPECT_EQ(StateManager_StencilOp(0), 1u);
    EXPECT_EQ(StateManager_StencilOp(9), 1u);
}

using DeviceStateTest = GraphicsFixture;

TEST_F(DeviceStateTest, SamplerOfAnEmptyStageWaitsForATexture)
{
    auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 16, 3));
    v[0] = {0, 0, 0, 0}, v[1] = {1, 0, 0, 0}, v[2] = {0, 1, 0, 0};
    // Without this draw the start-up marks would remain, and the check that stage 3 is clear would
    // fail for the wrong reason.
    Graphics::Flush(); // the draw creates the samplers dirty since start-up
    ASSERT_EQ(StateManager::Dirty() & SM_DIRTY_SAMPLERS, 0u);
    RenderStateManager::SetSamplerState(3, SS_MAGFILTER, 0);
    Graphics::Flush();
    EXPECT_EQ(StateManager::Dirty() & (SM_DIRTY_SAMPLER0 << 3), 0u);
    // The filter change on the empty stage raised no mark; binding a texture has to raise it, or
    // the stage would sample with an outdated sampler.
    Graphics::SetTexture(3, g_GraphicsDisplay.whiteTexture);
    EXPECT_NE(StateManager::Dirty() & (SM_DIRTY_SAMPLER0 << 3), 0u);
    Graphics::SetTexture(3, nullptr);
}

TEST_F(DeviceStateTest, StencilAndDepthStatesDraw)
{
    // Stencil: always pass, replace with 1; then draw only where it equals 1.
    TextureRecord* deep = Graphics::CreateTexture(kSize, kSize, 1, TEXCREATE_RENDER_TARGET | TEXCREATE_DEPTH_BUFFER,
                                                  kTextureFormatRGBA8);
    Graphics_SetTarget(0, deep);
    Graphics::Clear(0xFF000000, 1.0f, 0, CLEAR_COLOUR | CLEAR_DEPTH_STENCIL);
    RenderStateManager::SetRenderState(RS_STENCILENABLE, 1);
    RenderStateManager::SetRenderState(RS_STENCILFUNC, 8);
    RenderStateManager::SetRenderState(RS_STENCILPASS, 3);
    RenderStateManager::SetRenderState(RS_STENCILREF, 1);
    // With colour writes off the triangle leaves its mark in the stencil buffer alone.
    RenderStateManager::SetRenderState(RS_COLORWRITEENABLE, 0);
    // The triangle is only queued here. The test holds if it is drawn with the stencil states
    // above and not with the ones set after it.
    auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 16, 3));
    v[0] = {0, 0, 0, 0xFFFFFFFF}, v[1] = {4, 0, 0, 0xFFFFFFFF}, v[2] = {0, 4, 0, 0xFFFFFFFF};
    RenderStateManager::SetRenderState(RS_COLORWRITEENABLE, 15);
    RenderStateManager::SetRenderState(RS_STENCILFUNC, 3);
    RenderStateManager::SetRenderState(RS_STENCILPASS, 1);
    auto* q = static_cast<Vertex16*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 16, 6));
    for (int i = 0; i < 6; ++i)
        q[i] = {kFullQuad[i][0], kFullQuad[i][1], 0, 0xFF00FF00};
    Graphics::Flush();
    const std::vector<uint8_t> pixels = gpu.ReadBack(deep->part->texture);
    // Pixel (0, 0) lies inside the triangle and takes the quad's green; (7, 7) lies outside, where
    // the stencil is still 0, and keeps the clear colour.
    uint32_t corner, far;
    std::memcpy(&corner, &pixels[0], 4);
    std::memcpy(&far, &pixels[(7 * kSize + 7) * 4], 4);
    EXPECT_EQ(corner, 0xFF00FF00u);
    EXPECT_EQ(far, 0xFF000000u);
    RenderStateManager::SetRenderState(RS_STENCILENABLE, 0);
    // The usual target is bound again before the texture is freed, so that no freed texture stays
    // bound.
    Graphics_SetTarget(0, target);
    Graphics::FreeTexture(deep);
}
} // namespace

#include "tests/graphics/backend/GraphicsFixture.h"

#include "graphics/backend/DrawObserver.h"

namespace
{
constexpr uint32_t kRed = 0xFF0000FF;

void EmitQuad24(TextureRecord* texture, uint32_t colour)
{
    auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, texture, 24, 6));
    for (int i = 0; i < 6; ++i)
        v[i] = {kFullQuad[i][0] / 8, kFullQuad[i][1] / 8, colour, kFullQuad[i][0], kFullQuad[i][1], 0};
}

using VertexBatchTest = GraphicsFixture;

TEST_F(VertexBatchTest, SameKeyJoinsOneDrawAndAStateChangeSplits)
{
    TextureRecord* page = g_GraphicsDisplay.whiteTexture;
    Graphics::AllocVerts(PRIM_TRIANGLELIST, page, 24, 0);
    Graphics::AllocVerts(PRIM_TRIANGLELIST, page, 24, 1000); // the block starts small and grows on demand
    Graphics::UnallocVerts(1000);
    Graphics::Flush();
    Graphics_ResetDrawCount();
    EmitQuad24(page, kRed);
    EmitQuad24(page, kRed);
    Graphics::Flush();
    EXPECT_EQ(Graphics_GetDrawCount(), 1u);

    Graphics_ResetDrawCount();
    EmitQuad24(page, kRed);
    RenderStateManager::SetBlendMode(1);
    EmitQuad24(page, kRed);
    Graphics::Flush();
    EXPECT_EQ(Graphics_GetDrawCount(), 2u);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_DESTBLEND), 2u);
}

TEST_F(VertexBatchTest, StateToggledBackBeforeTheNextSpriteKeepsOneBatch)
{
    Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, 0);
    Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, 1000);
    Graphics::UnallocVerts(1000);
    Graphics::Flush();
    Graphics_ResetDrawCount();
    EmitQuad24(nullptr, kRed);
    RenderStateManager::SetRenderState(RS_ALPHABLENDENABLE, 0);
    RenderStateManager::SetRenderState(RS_ALPHABLENDENABLE, 1);
    EXPECT_EQ(RenderStateManager::AnyDirty(), 0u);
    EmitQuad24(nullptr, kRed);
    Graphics::Flush();
    EXPECT_EQ(Graphics_GetDrawCount(), 1u);
}

TEST_F(VertexBatchTest, RedQuadOfEachFormatReadsBackRed)
{
    for (uint32_t format : {16u, 24u, 36u})
    {
        Graphics::Clear(0xFF000000, 1.0f, 0, CLEAR_COLOUR);
        if (format == 16)
        {
            auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 16, 6));
            for (int i = 0; i < 6; ++i)
                v[i] = {kFullQuad[i][0], kFullQuad[i][1], 0, kRed};
        }
        else if (format == 24)
            EmitQuad24(g_GraphicsDisplay.whiteTexture, kRed);
        else
        {
            auto* v = static_cast<Vertex36*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 36, 6));
            for (int i = 0; i < 6; ++i)
                v[i] = {kFullQuad[i][0], kFullQuad[i][1], 0, 0, 0, -1, kRed, 0, 0};
        }
        const std::vector<uint8_t> pixels = ReadTarget();
        EXPECT_EQ(Pixel(pixels, 0, 0), kRed) << "format " << format;
        EXPECT_EQ(Pixel(pixels, 7, 7), kRed) << "format " << format;
    }
}

TEST_F(VertexBatchTest, FanOfSixBecomesTwelveListVerticesAndShortFansDrawNothing)
{
    // Centre, then five points round the border: four triangles cover the target.
    const float fan[6][2] = {{4, 4}, {0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}};
    auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(PRIM_TRIANGLEFAN, nullptr, 16, 6));
    for (int i = 0; i < 6; ++i)
        v[i] = {fan[i][0], fan[i][1], 0, kRed};
    const uint64_t before = gpu.context->DrawCount();
    const std::vector<uint8_t> pixels = ReadTarget();
    EXPECT_EQ(gpu.context->DrawCount(), before + 1);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(Pixel(pixels, x, y), kRed) << x << "," << y;

    Graphics_ResetDrawCount();
    Graphics::AllocVerts(PRIM_TRIANGLEFAN, nullptr, 16, 2);
    Graphics::Flush();
    EXPECT_EQ(Graphics_GetDrawCount(), 0u);
    EXPECT_EQ(Graphics_BatchPrimitive(), -1);
}

TEST_F(VertexBatchTest, FullBatchCarriesItsVerticesOnlyUpToTheLimit)
{
    Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, 10000);
    const int capacity = Graphics_BatchCapacity();
    const int more = capacity - 10000 + 1;
    Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, more);
    EXPECT_GE(Graphics_BatchCapacity(), 10000 + more); // grown to hold both
    EXPECT_EQ(Graphics_BatchCount(), more);
    Graphics::Flush();

    const int grown = Graphics_BatchCapacity();
    Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, 16000);
    Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, grown - 16000 + 1);
    EXPECT_EQ(Graphics_BatchCapacity(), grown); // 16000 + n passes 16384: nothing carried
    EXPECT_EQ(Graphics_BatchCount(), grown - 16000 + 1);
}

TEST_F(VertexBatchTest, StripsAlwaysStartAndEndTheirOwnBatch)
{
    Graphics_ResetDrawCount();
    for (int i = 0; i < 2; ++i)
    {
        auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(PRIM_TRIANGLESTRIP, nullptr, 16, 4));
        const float strip[4][2] = {{0, 0}, {0, 8}, {8, 0}, {8, 8}};
        for (int k = 0; k < 4; ++k)
            v[k] = {strip[k][0], strip[k][1], 0, kRed};
    }
    Graphics::Flush();
    EXPECT_EQ(Graphics_GetDrawCount(), 2u);
}

TEST_F(VertexBatchTest, ClearWithSmallerViewportClearsOnlyTheViewport)
{
    Graphics::SetViewport(0, 0, 4, 4);
    Graphics::Clear(kRed, 1.0f, 0, CLEAR_COLOUR);
    Graphics::SetViewport(0, 0, kSize, kSize);
    const std::vector<uint8_t> pixels = ReadTarget();
    EXPECT_EQ(Pixel(pixels, 0, 0), kRed);
    EXPECT_EQ(Pixel(pixels, 3, 3), kRed);
    EXPECT_EQ(Pixel(pixels, 4, 4), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 7, 0), 0xFF000000u);
}

TEST(VertexColour, CombineAndAlphaByte)
{
    EXPECT_EQ(Colour_CombineAlpha(0x12345678, 0x80), 0x80345678u);
    EXPECT_EQ(Colour_AlphaToByte(0.5), 127u);
    EXPECT_EQ(Colour_AlphaToByte(2.0), 255u);
    EXPECT_EQ(Colour_AlphaToByte(-1.0), 0u);
}
// What an installed observer saw: batches as (primitive, texture, format,
// count, first vertex's colour) and clears as (colour, flags).
struct Observed
{
    std::vector<std::vector<uint32_t>> batches, clears;
    const TextureRecord* texture = nullptr;
};
Observed s_observed;

TEST_F(VertexBatchTest, AnInstalledObserverSeesEachBatchAndClearAsTheDeviceGetsThem)
{
    Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, 1000); // room for both quads in one batch
    Graphics::UnallocVerts(1000);
    Graphics::Flush();
    s_observed = {};
    HookTable<DrawObserver>::Install(
        {[](int primitive, const TextureRecord* texture, uint32_t formatId, const uint8_t* vertices, int count) {
             Vertex24 first;
             std::memcpy(&first, vertices, sizeof first);
             s_observed.texture = texture;
             s_observed.batches.push_back(
                 {static_cast<uint32_t>(primitive), formatId, static_cast<uint32_t>(count), first.colour});
         },
         [](uint32_t colour, uint32_t flags) {
             s_observed.clears.push_back({colour, flags});
         },
         DrawObserver_NoCopy});
    Graphics::Clear(0xFF102030, 1.0f, 0, CLEAR_COLOUR);
    EmitQuad24(g_GraphicsDisplay.whiteTexture, kRed);
    EmitQuad24(g_GraphicsDisplay.whiteTexture, kRed);
    Graphics::Flush();
    HookTable<DrawObserver>::Install({});
    EmitQuad24(nullptr, kRed);
    Graphics::Flush();

    ASSERT_EQ(s_observed.clears.size(), 1u) << "the clear before the quads is seen once";
    EXPECT_EQ(s_observed.clears[0], (std::vector<uint32_t>{0xFF102030u, CLEAR_COLOUR}));
    ASSERT_EQ(s_observed.batches.size(), 1u) << "the two quads go as one batch; none is seen once uninstalled";
    EXPECT_EQ(s_observed.batches[0], (std::vector<uint32_t>{PRIM_TRIANGLELIST, 24u, 12u, kRed}));
    EXPECT_EQ(s_observed.texture, g_GraphicsDisplay.whiteTexture);
}

} // namespace

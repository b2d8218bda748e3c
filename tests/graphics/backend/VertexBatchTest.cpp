/*
 * Tests how vertices handed out by Graphics::AllocVerts gather into batches and what reaches the
 * device when a batch is flushed. A test reserves vertices, fills them in place, flushes (or reads
 * the target back, which also draws what is pending), then checks a draw counter, the batch's
 * count and capacity, or pixels. Batches, render states and counters are global, so tests that
 * expect two quads in one draw first grow the vertex block and flush.
 */
#include "tests/graphics/backend/GraphicsFixture.h"

#include "graphics/backend/DrawObserver.h"

#include <functional>

namespace
{
// Alpha is in the top byte and red in the lowest, so this is opaque red.
constexpr uint32_t kRed = 0xFF0000FF;

// Queues the quad in the 24-byte format, whose fields run texture corner, colour, position.
// Dividing a position by 8, the width of the target, gives its texture corner, so 8 becomes 1. The
// caller has to flush before anything shows.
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
    // The vertices are given back unwritten, so only the larger capacity stays. Growing with a
    // quad pending can close its batch, which would put the second quad in a draw of its own.
    Graphics::UnallocVerts(1000);
    Graphics::Flush();
    Graphics_ResetDrawCount();
    EmitQuad24(page, kRed);
    EmitQuad24(page, kRed);
    Graphics::Flush();
    EXPECT_EQ(Graphics_GetDrawCount(), 1u);

    Graphics_ResetDrawCount();
    EmitQuad24(page, kRed);
    // Texture, format and primitive are the same on both sides, so the changed blend mode alone
    // has to end the first batch.
    RenderStateManager::SetBlendMode(1);
    EmitQuad24(page, kRed);
    Graphics::Flush();
    EXPECT_EQ(Graphics_GetDrawCount(), 2u);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_DESTBLEND), 2u);
}

// A render state is dirty only while its wanted value differs from the one last applied. Blending
// goes from 1 to 0 and back between two equal quads, so nothing is dirty when the second is queued
// and it joins the first. Flushing on each change as it is set would give two draws.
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

// A quad over the whole target in one of the built-in formats.
void EmitFullQuad(uint32_t format, uint32_t colour)
{
    // Each branch fills the struct whose size is the format's number. Format 24 samples the white
    // texture and the other two pass none, so the pixel is the vertex colour in each case. A
    // number other than 16 or 24 is drawn as 36.
    if (format == 16) {
        auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 16, 6));
        for (int i = 0; i < 6; ++i)
            v[i] = {kFullQuad[i][0], kFullQuad[i][1], 0, colour};
    } else if (format == 24)
        EmitQuad24(g_GraphicsDisplay.whiteTexture, colour);
    else {
        auto* v = static_cast<Vertex36*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 36, 6));
        for (int i = 0; i < 6; ++i)
            v[i] = {kFullQuad[i][0], kFullQuad[i][1], 0, 0, 0, -1, colour, 0, 0};
    }
}

TEST_F(VertexBatchTest, RedQuadOfEachFormatReadsBackRed)
{
    for (uint32_t format : {16u, 24u, 36u})
    {
        // Clearing to black each round keeps red left by the previous format from passing for this
        // one's.
        Graphics::Clear(0xFF000000, 1.0f, 0, CLEAR_COLOUR);
        EmitFullQuad(format, kRed);
        const std::vector<uint8_t> pixels = ReadTarget();
        EXPECT_EQ(Pixel(pixels, 0, 0), kRed) << "format " << format;
        EXPECT_EQ(Pixel(pixels, 7, 7), kRed) << "format " << format;
    }
}

// The built-in shaders carry the fog and alpha-test terms only while those
// states are on: each state switched on, then off again, between draws of
// every built-in format shows its effect and then loses it.
TEST_F(VertexBatchTest, FogAndAlphaTestTermsComeAndGoWithTheirStates)
{
    constexpr uint32_t kGreen = 0xFF00FF00, kBlack = 0xFF000000;
    constexpr uint32_t kFaintRed = 0x400000FF; // below the alpha reference
    // The setter runs after this call has returned, so on and start are captured by value. The fog
    // band is one unit wide: start -1e6 ends at -999999, which puts the quad at depth 0 past the
    // end and fully fogged, while start 1e6 puts it before the band and leaves it clear.
    const auto fog = [](uint32_t on, float start) {
        return [=] {
            RenderStateManager::SetRenderState(RS_FOGENABLE, on);
            RenderStateManager::SetRenderState(RS_FOGCOLOR, kGreen);
            RenderStateManager::SetRenderState(RS_FOGSTART, RenderState_FloatBits(start));
            RenderStateManager::SetRenderState(RS_FOGEND, RenderState_FloatBits(start + 1.0f));
        };
    };
    // Blending is off so that a surviving pixel holds the source colour unmixed, alpha included.
    // The faint red has alpha 0x40 = 64, below the reference 0x80 = 128, so the test rejects it
    // and the black background stays.
    const auto alphaTest = [](uint32_t on) {
        return [=] {
            RenderStateManager::SetRenderState(RS_ALPHABLENDENABLE, 0);
            RenderStateManager::SetRenderState(RS_ALPHATESTENABLE, on);
            RenderStateManager::SetRenderState(RS_ALPHAREF, 0x80);
        };
    };
    // Steps run in order and leave their states set for the next. Fog has to be off before the
    // alpha steps, or it would tint the faint red, and the last step turns the alpha test off
    // before the next format starts the list again.
    const struct
    {
        const char* name;
        std::function<void()> set;
        uint32_t colour, expected;
    } steps[] = {
        {"fog off", fog(0, -1e6f), kRed, kRed},
        {"fog on, the quad past its end", fog(1, -1e6f), kRed, kGreen},
        {"fog on, the quad before its start", fog(1, 1e6f), kRed, kRed},
        {"fog off again", fog(0, -1e6f), kRed, kRed},
        {"alpha test on", alphaTest(1), kFaintRed, kBlack},
        {"alpha test off again", alphaTest(0), kFaintRed, kFaintRed},
    };
    for (uint32_t format : {16u, 24u, 36u})
        for (const auto& step : steps) {
            step.set();
            const std::vector<uint8_t> pixels =
                GraphicsTest_DrawFresh(gpu, target, [&] { EmitFullQuad(format, step.colour); });
            EXPECT_EQ(Pixel(pixels, 3, 5), step.expected) << "format " << format << ", " << step.name;
        }
}

// Quads of a triangle list written as (a, b, c, c, d, a) reach the driver as
// four vertices each and shared indices: the pixels are those of the same
// batch drawn vertex by vertex, which one six that is no such quad forces.
class QuadBatchTest : public SizedGraphicsFixture<16>
{
protected:
    // Sixteen 4 x 4 quads with their own corner colours and texture corners,
    // then, when `breakQuads`, six vertices that are no quad (and draw nothing).
    void EmitQuads(bool breakQuads)
    {
        // The quads take 96 vertices and the breaking six make it 102, all in one reservation, so
        // both variants stay in one batch.
        const int sixes = 16 + (breakQuads ? 1 : 0);
        auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, page, 24, 6 * sixes));
        for (int q = 0; q < 16; ++q, v += 6) {
            // The quads fill a 4 x 4 grid row by row: q = 6 starts at x = 8, y = 4.
            const float x = static_cast<float>(q % 4 * 4), y = static_cast<float>(q / 4 * 4);
            // dx and dy are 0 or 1 and serve both as texture corner and as step along the 4-pixel
            // sides. The shade is multiplied by at most 16, which turns its largest byte 0x0B into
            // 0xB0, so no channel carries into the next and alpha stays 0xFF.
            const auto corner = [&](float dx, float dy, uint32_t shade) {
                return Vertex24{dx, dy, 0xFF000000u | shade * static_cast<uint32_t>(q + 1), x + 4 * dx, y + 4 * dy, 0};
            };
            v[0] = corner(0, 0, 0x000003), v[1] = corner(1, 0, 0x000500), v[2] = corner(1, 1, 0x070000);
            // Copies make the shared corners equal in every field, as the quad pattern needs;
            // equal positions with different colours would not do.
            v[3] = v[2], v[4] = corner(0, 1, 0x0B0B0B), v[5] = v[0];
        }
        // All six lie at one point off the target, so their triangles have no area. Only the
        // colours, 0 to 5, differ, and that is enough: v[3] is not v[2] and v[5] is not v[0].
        if (breakQuads)
            for (int i = 0; i < 6; ++i)
                v[i] = {0, 0, static_cast<uint32_t>(i), -50, -50, 0};
    }

    // The pixels of the batch and whether its draw went through an index buffer.
    std::vector<uint8_t> Draw(bool breakQuads, bool& indexed)
    {
        // Pending work is drawn first and the index buffer then unbound, so a binding found after
        // the draw comes from this batch.
        Graphics::Flush();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        std::vector<uint8_t> pixels = GraphicsTest_DrawFresh(gpu, target, [&] { EmitQuads(breakQuads); });
        GLint bound = 0;
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
        indexed = bound != 0;
        return pixels;
    }

    TextureRecord* page = nullptr;
};

TEST_F(QuadBatchTest, IndexedQuadsDrawThePixelsOfTheSameBatchVertexByVertex)
{
    // A 2 x 2 texture of four shades, so that texture corners show too.
    const uint32_t texels[4] = {0xFFFFFFFF, 0xFF8080FF, 0xFFFF8080, 0xFF80FF80};
    page = Graphics_CreateTextureFromPixels(reinterpret_cast<const uint8_t*>(texels), sizeof texels, 2, 2, nullptr,
                                            kTextureFormatRGBA8);
    ASSERT_NE(page, nullptr);
    // Each flag starts as the opposite of what is expected, so one left unset would fail its
    // check.
    bool indexed = false, listed = true;
    const std::vector<uint8_t> quads = Draw(false, indexed);
    const std::vector<uint8_t> vertices = Draw(true, listed);
    EXPECT_TRUE(indexed) << "a batch of quads only should go through the shared quad indices";
    EXPECT_FALSE(listed) << "a batch with six vertices that are no quad must be drawn as listed";
    ASSERT_EQ(quads.size(), vertices.size());
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(Pixel(quads, x, y), Pixel(vertices, x, y)) << x << "," << y;
    // Two blank targets would also compare equal. (1, 1) lies in the first quad and (14, 14) in
    // the last, so a difference shows that something was drawn.
    EXPECT_NE(Pixel(quads, 1, 1), Pixel(quads, 14, 14)) << "the quads must show their own colours";
    Graphics::FreeTexture(page);
}

TEST_F(VertexBatchTest, FanOfSixBecomesTwelveListVerticesAndShortFansDrawNothing)
{
    // Centre, then five points round the border: four triangles cover the target.
    const float fan[6][2] = {{4, 4}, {0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}};
    // A fan of n vertices makes n - 2 triangles of three list vertices each: 6 gives 4 triangles
    // and 12 vertices. The last border point repeats the first to close the ring.
    auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(PRIM_TRIANGLEFAN, nullptr, 16, 6));
    for (int i = 0; i < 6; ++i)
        v[i] = {fan[i][0], fan[i][1], 0, kRed};
    // The fan is still pending here; reading the target flushes it, so one device draw lies
    // between the two counts.
    const uint64_t before = gpu.context->DrawCount();
    const std::vector<uint8_t> pixels = ReadTarget();
    EXPECT_EQ(gpu.context->DrawCount(), before + 1);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(Pixel(pixels, x, y), kRed) << x << "," << y;

    Graphics_ResetDrawCount();
    // Two vertices make no triangle, so the flush issues no draw, and -1 says that no batch is
    // open.
    Graphics::AllocVerts(PRIM_TRIANGLEFAN, nullptr, 16, 2);
    Graphics::Flush();
    EXPECT_EQ(Graphics_GetDrawCount(), 0u);
    EXPECT_EQ(Graphics_BatchPrimitive(), -1);
}

TEST_F(VertexBatchTest, FullBatchCarriesItsVerticesOnlyUpToTheLimit)
{
    Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, 10000);
    const int capacity = Graphics_BatchCapacity();
    // One vertex more than the block can hold: with a capacity of 10000 this would be 1. The block
    // grows to fit both reservations, yet the count covers only the second.
    const int more = capacity - 10000 + 1;
    Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, more);
    EXPECT_GE(Graphics_BatchCapacity(), 10000 + more); // grown to hold both
    EXPECT_EQ(Graphics_BatchCount(), more);
    Graphics::Flush();

    const int grown = Graphics_BatchCapacity();
    Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, 16000);
    // Together these are again one vertex too many, but now the total is past the limit, so the
    // block keeps its size.
    Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, grown - 16000 + 1);
    EXPECT_EQ(Graphics_BatchCapacity(), grown); // 16000 + n passes 16384: nothing carried
    EXPECT_EQ(Graphics_BatchCount(), grown - 16000 + 1);
}

// Both strips share texture, format and states, which would join two lists. Appending one strip to
// another would add triangles bridging them, so each needs its own draw.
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
    // An OpenGL clear ignores the viewport by itself, so the limit has to be applied separately.
    // (3, 3) is the last pixel inside the 4 x 4 corner, (4, 4) the first outside, and (7, 0)
    // shares a row with the corner but not a column.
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
    // Only the top byte is replaced: 0x12 becomes 0x80.
    EXPECT_EQ(Colour_CombineAlpha(0x12345678, 0x80), 0x80345678u);
    // 0.5 * 255 = 127.5 is cut to 127, not rounded; values outside 0 to 1 are clamped.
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
// The observer's lambdas capture nothing, so they need a fixed place to write to. It outlives the
// test, which therefore empties it first.
Observed s_observed;

TEST_F(VertexBatchTest, AnInstalledObserverSeesEachBatchAndClearAsTheDeviceGetsThem)
{
    Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 24, 1000); // room for both quads in one batch
    Graphics::UnallocVerts(1000);
    Graphics::Flush();
    s_observed = {};
    HookTable<DrawObserver>::Install(
        {[](int primitive, const TextureRecord* texture, uint32_t formatId, const uint8_t* vertices, int count) {
             // The vertices arrive as raw bytes, so the first is copied out. This relies on the
             // observed batches being in the 24-byte format.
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
    // The flush has to come before the removal, because a batch is seen when it goes to the device
    // and not when its vertices are queued.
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

#include "graphics/sprites/NineSlice.h"
#include "tests/graphics/backend/ReferenceImage.h"
#include "tests/graphics/sprites/SpriteDrawFixture.h"

#include <algorithm>
#include <set>

namespace
{
class NineSliceDrawTest : public SpriteDrawFixture<128>
{
protected:
    // A size x size frame: red grows to the right, green downwards, blue
    // marks the centre beyond the borders.
    CSprite* AddGradientSprite(int size, int border, int originX = 0, int originY = 0)
    {
        const int page = Page(size, size, [=](int x, int y) {
            const bool centre = x >= border && x < size - border && y >= border && y < size - border;
            return 0xFF000000u | (centre ? 0xFF0000u : 0x400000u) | uint32_t(y * 255 / (size - 1)) << 8 |
                   uint32_t(x * 255 / (size - 1));
        });
        return AddSprite(size, size, originX, originY, {WholeEntry(page, size, size)});
    }

    static std::set<float> Xs(const std::vector<Vertex24>& v)
    {
        std::set<float> xs;
        for (const Vertex24& p : v)
            xs.insert(p.x);
        return xs;
    }
    static std::set<float> Ys(const std::vector<Vertex24>& v)
    {
        std::set<float> ys;
        for (const Vertex24& p : v)
            ys.insert(p.y);
        return ys;
    }
};

TEST_F(NineSliceDrawTest, StretchedGridKeepsItsBorders)
{
    CSprite* sprite = AddGradientSprite(32, 8);
    AttachNineSlice(sprite, {8, 8, 8, 8, 1, 0, 0, 0, 0, 0});
    // 100 x 20: the centre stretches by 84 / 16 across and 4 / 16 down.
    std::vector<Vertex24> v = Emitted([&] { sprite->DrawStretched(0, 0, 0, 100, 20, 0xFFFFFF, 1); });
    ASSERT_EQ(v.size(), 54u);
    EXPECT_EQ(Xs(v), (std::set<float>{0, 8, 92, 100}));
    EXPECT_EQ(Ys(v), (std::set<float>{0, 8, 12, 20}));
    // 10 x 10: the right column is cut to 2 pixels and the centre has none.
    v = Emitted([&] { sprite->DrawStretched(0, 0, 0, 10, 10, 0xFFFFFF, 1); });
    ASSERT_EQ(v.size(), 54u);
    EXPECT_EQ(Xs(v), (std::set<float>{0, 8, 10}));
    std::set<float> us;
    for (const Vertex24& p : v)
        us.insert(p.u * 32);
    EXPECT_EQ(us, (std::set<float>{0, 8, 24, 26})); // the right column reads the first 2 pixels of its border

    ClearTarget();
    sprite->DrawStretched(0, 4, 4, 100, 20, 0xFFFFFF, 1);
    sprite->DrawStretched(0, 4, 40, 10, 10, 0xFFFFFF, 1);
    sprite->Draw(0, 40, 80, 2, 1.5f, 0, 0xFFFFFF, 1);
    sprite->Draw(0, 110, 70, 1.25f, 1, 30, 0xFFFFFF, 1);
    ExpectMatchesReference(ReadTarget(), kSize, kSize, "sprites/nineslice_stretched.png");
}

TEST_F(NineSliceDrawTest, MirroredAxisFlipsTheGridAndTheFacing)
{
    CSprite* sprite = AddGradientSprite(32, 8, 4, 2);
    AttachNineSlice(sprite, {8, 8, 8, 8, 1, 0, 0, 0, 0, 0});
    const std::vector<Vertex24> plain = Emitted([&] { sprite->Draw(0, 50, 50, 1, 1, 0, 0xFFFFFF, 1); });
    const std::vector<Vertex24> mirrored = Emitted([&] { sprite->Draw(0, 50, 50, -1, 1, 0, 0xFFFFFF, 1); });
    const std::vector<Vertex24> both = Emitted([&] { sprite->Draw(0, 50, 50, -1, -1, 0, 0xFFFFFF, 1); });
    ASSERT_EQ(mirrored.size(), 54u);
    // The origin is mirrored with the grid: x runs from 50 + 4 leftwards.
    EXPECT_EQ(*Xs(mirrored).rbegin(), 54.0f);
    EXPECT_EQ(*Xs(mirrored).begin(), 22.0f);
    EXPECT_EQ(*Xs(plain).begin(), 46.0f);
    // The first triangle starts at the bottom-left corner when one axis is mirrored.
    EXPECT_EQ(plain[0].y, 48.0f);
    EXPECT_EQ(mirrored[0].y, 56.0f); // the bottom of the first row
    EXPECT_EQ(mirrored[2].y, 48.0f);
    EXPECT_EQ(both[0].y, 52.0f); // both mirrored: top-left again (y grows upwards)
    EXPECT_EQ(both[2].y, 44.0f);
}

TEST_F(NineSliceDrawTest, TrimmedFrameKeepsItsLeftColumnAtTheTrim)
{
    // A 32 x 32 frame packed without its 4 leftmost columns.
    const int page = SolidPage(28, 32, kRed);
    CSprite* sprite = AddSprite(32, 32, 0, 0, {TexturePageEntry{0, 0, 28, 32, 4, 0, 28, 32, 32, 32, int16_t(page)}});
    AttachNineSlice(sprite, {8, 8, 8, 8, 1, 0, 0, 0, 0, 0});
    for (float w : {100.0f, 32.0f, 10.0f})
    {
        const std::vector<Vertex24> v = Emitted([&] { sprite->DrawStretched(0, 0, 0, w, 20, 0xFFFFFF, 1); });
        ASSERT_EQ(v.size(), 54u);
        EXPECT_EQ(*Xs(v).begin(), 4.0f) << w;
        EXPECT_EQ(std::min_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.u < b.u; })->u, 0.0f) << w;
    }
}

TEST_F(NineSliceDrawTest, TileModesRepeatMirrorSingleAndHide)
{
    // 30 x 30 with 10-pixel borders drawn 45 x 45: every edge and the centre is 25 long.
    CSprite* sprite = AddGradientSprite(30, 10);
    CNineSliceData* nine = AttachNineSlice(
        sprite, {10, 10, 10, 10, 1, NINESLICE_SINGLE, NINESLICE_REPEAT, NINESLICE_HIDDEN, NINESLICE_MIRROR,
                 NINESLICE_REPEAT});
    nine->BuildGeometry(45, 45, 0, sprite);
    // Rows: corner, 3 top tiles, corner; one left tile, 9 centre tiles, nothing
    // right; corner, 3 bottom tiles, corner.
    ASSERT_EQ(nine->cachedPositions.size(), 2u * (1 + 3 + 1 + 1 + 9 + 0 + 1 + 3 + 1) * 6);
    const auto x = [&](int i) { return nine->cachedPositions[2 * i]; };
    const auto y = [&](int i) { return nine->cachedPositions[2 * i + 1]; };
    const auto u = [&](int i) { return nine->cachedTexCoords[2 * i] * 30; };
    // Top edge: vertices 6..23; the third tile is cut to 5 pixels and half its texture.
    EXPECT_FLOAT_EQ(x(6), 10);
    EXPECT_FLOAT_EQ(x(12), 20);
    EXPECT_FLOAT_EQ(x(18), 30);
    EXPECT_FLOAT_EQ(x(19), 35);
    EXPECT_FLOAT_EQ(u(18), 10);
    EXPECT_FLOAT_EQ(u(19), 15);
    // Left edge, one tile: 10 pixels high, the 15 below stay empty.
    EXPECT_FLOAT_EQ(y(30), 10);
    EXPECT_FLOAT_EQ(y(32), 20);
    // Bottom edge (after the centre's 54 vertices): the second tile is mirrored.
    const int bottom = 30 + 6 + 54 + 6;
    EXPECT_FLOAT_EQ(x(bottom + 6), 20);
    EXPECT_FLOAT_EQ(u(bottom + 6), 20);
    EXPECT_FLOAT_EQ(u(bottom + 7), 10);
    EXPECT_FLOAT_EQ(u(bottom), 10); // the first is not

    ClearTarget();
    sprite->DrawStretched(0, 8, 8, 45, 45, 0xFFFFFF, 1);
    const int32_t mirrored[10] = {10, 10, 10, 10, 1, NINESLICE_MIRROR, NINESLICE_MIRROR, NINESLICE_MIRROR,
                                  NINESLICE_MIRROR, NINESLICE_MIRROR};
    nine->SetValues(mirrored);
    sprite->DrawStretched(0, 64, 8, 56, 56, 0xFFFFFF, 1);
    sprite->Draw(0, 100, 110, -1.5f, 1, 0, 0xFFFFFF, 1);
    ExpectMatchesReference(ReadTarget(), kSize, kSize, "sprites/nineslice_tiles.png");
}

TEST_F(NineSliceDrawTest, CacheIsRebuiltOnlyWhenItsKeyOrTheSettingsChange)
{
    CSprite* sprite = AddGradientSprite(30, 10);
    CSprite* other = AddGradientSprite(30, 10);
    CNineSliceData* nine = AttachNineSlice(sprite, {10, 10, 10, 10, 1, 1, 1, 1, 1, 1});
    // A mark in the cache survives as long as the cache is reused.
    const auto marked = [&](auto draw) {
        nine->cachedPositions[0] = 999;
        draw();
        return nine->cachedPositions[0] == 999;
    };
    sprite->DrawStretched(0, 0, 0, 45, 45, 0xFFFFFF, 1);
    EXPECT_FALSE(nine->changed);
    EXPECT_TRUE(marked([&] { sprite->DrawStretched(0, 5, 5, 45, 45, 0xFF, 0.5f); }));
    EXPECT_FALSE(marked([&] { sprite->DrawStretched(0, 0, 0, 46, 45, 0xFFFFFF, 1); }));
    EXPECT_FALSE(marked([&] {
        const int32_t centreMirrored[10] = {10, 10, 10, 10, 1, 1, 1, 1, 1, 2};
        nine->SetValues(centreMirrored);
        sprite->DrawStretched(0, 0, 0, 46, 45, 0xFFFFFF, 1);
    }));
    // Shared with another sprite, the object rebuilds for each.
    EXPECT_FALSE(marked([&] { nine->Draw(0, 0, 46, 45, 0, 0xFFFFFF, 1, 0, other, true); }));
    EXPECT_EQ(nine->cachedSprite, other->index);
    // The cached grid is replayed in place: moved, tinted, and turned about the origin.
    const std::vector<Vertex24> v = Emitted([&] { sprite->DrawStretched(0, 7, 9, 46, 45, 0x0000FF, 0.5f); });
    ASSERT_EQ(v.size(), nine->cachedPositions.size() / 2);
    EXPECT_FLOAT_EQ(v[0].x, 7 + nine->cachedPositions[0]);
    EXPECT_EQ(v[0].colour, 0x7F0000FFu);
}
} // namespace

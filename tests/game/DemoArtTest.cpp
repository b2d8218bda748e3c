// The demo data's placeholder art: every hero, rival, enemy family,
// projectile, pickup, dropped item and effect looks apart, body frames carry
// their numbers, portraits differ per head; the line-up is kept as a
// reference picture.
#include "game/Module/GameAssets.h"
#include "tests/graphics/backend/ReferenceImage.h"
#include "tools/demogame/DemoGameArt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One object of each kind the art tells apart.
const int32_t kLineUp[] = {
    OBJ_o_tarren,   OBJ_o_kesh,     OBJ_o_brulo,    OBJ_o_enemy10a, OBJ_o_enemy11a, OBJ_o_enemy12a,
    OBJ_o_enemy00a, OBJ_o_enemy01a, OBJ_o_enemy02a, OBJ_o_enemy03a, OBJ_o_enemy04a, OBJ_o_enemy05a,
    OBJ_o_enemy06a, OBJ_o_enemy07a, OBJ_o_enemy08a, OBJ_o_enemy09a, OBJ_o_bagwork0, OBJ_o_enemy00b,
    OBJ_o_blt_p00,  OBJ_o_blt_e01,  OBJ_o_item00,   OBJ_o_item02,   OBJ_o_item07,   OBJ_o_item00a,
    OBJ_o_item05a,  OBJ_o_eft01,    OBJ_o_eft02,    OBJ_o_debris0,
};

struct Image
{
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

Image ImageOf(int32_t sprite, int k)
{
    Image i;
    i.rgba = DemoArt_Image(sprite, k, i.width, i.height);
    return i;
}

// The pixels a sprite's image covers, as a mask.
std::vector<bool> Silhouette(const Image& i)
{
    std::vector<bool> covered;
    for (size_t a = 3; a < i.rgba.size(); a += 4)
        covered.push_back(i.rgba[a] != 0);
    return covered;
}

TEST(DemoArtTest, EachKindHasAColourAndASilhouetteOfItsOwn)
{
    for (size_t a = 0; a < std::size(kLineUp); ++a)
        for (size_t b = a + 1; b < std::size(kLineUp); ++b) {
            const std::string pair = std::string(g_GameObjects[kLineUp[a]].name) + " " + g_GameObjects[kLineUp[b]].name;
            const int32_t sa = DemoArt_ObjectSprite(kLineUp[a]), sb = DemoArt_ObjectSprite(kLineUp[b]);
            ASSERT_GE(sa, 0) << pair;
            EXPECT_NE(sa, sb) << pair;
            const Image ia = ImageOf(sa, 1), ib = ImageOf(sb, 1);
            EXPECT_NE(ia.rgba, ib.rgba) << pair;
        }
    // The silhouettes: heroes share theirs (and the rivals copy it); the
    // families, projectiles, pickups, crates and bursts each have another.
    const auto shape = [](int32_t object) { return Silhouette(ImageOf(DemoArt_ObjectSprite(object), 1)); };
    EXPECT_EQ(shape(OBJ_o_tarren), shape(OBJ_o_kesh));
    EXPECT_EQ(shape(OBJ_o_tarren), shape(OBJ_o_enemy10a));
    const int32_t kinds[] = {OBJ_o_tarren,   OBJ_o_enemy00a, OBJ_o_enemy01a, OBJ_o_enemy02a, OBJ_o_enemy03a,
                             OBJ_o_enemy04a, OBJ_o_enemy05a, OBJ_o_enemy06a, OBJ_o_enemy07a, OBJ_o_enemy08a,
                             OBJ_o_enemy09a, OBJ_o_bagwork0, OBJ_o_blt_p00,  OBJ_o_item00,   OBJ_o_item00a,
                             OBJ_o_eft01};
    for (size_t a = 0; a < std::size(kinds); ++a)
        for (size_t b = a + 1; b < std::size(kinds); ++b)
            EXPECT_NE(shape(kinds[a]), shape(kinds[b]))
                << g_GameObjects[kinds[a]].name << " " << g_GameObjects[kinds[b]].name;
}

TEST(DemoArtTest, BodyFramesCarryTheirNumbersAndPortraitsDifferPerHead)
{
    for (int32_t object : {OBJ_o_tarren, OBJ_o_enemy12a, OBJ_o_enemy08a}) {
        SCOPED_TRACE(g_GameObjects[object].name);
        const int32_t sprite = DemoArt_ObjectSprite(object);
        ASSERT_EQ(DemoArt_ImageCount(sprite), 64);
        for (int k = 1; k < 64; ++k)
            EXPECT_NE(ImageOf(sprite, k).rgba, ImageOf(sprite, k - 1).rgba) << k;
        EXPECT_EQ(Silhouette(ImageOf(sprite, 7)), Silhouette(ImageOf(sprite, 63))) << "the figure stays";
    }
    EXPECT_EQ(DemoArt_ImageCount(DemoArt_ObjectSprite(OBJ_o_item00)), 4) << "pickups have no frame numbers";
    for (int32_t portraits : {62, 78}) {
        ASSERT_EQ(DemoArt_ImageCount(portraits), 32);
        for (int a = 0; a < 32; ++a)
            for (int b = a + 1; b < 32; ++b)
                EXPECT_NE(ImageOf(portraits, a).rgba, ImageOf(portraits, b).rgba) << portraits << " " << a << " " << b;
    }
}

// Nothing but a flash is pure white: the flash tests tell it by that.
TEST(DemoArtTest, NoFigureDrawsPureWhite)
{
    for (int32_t object : kLineUp) {
        const int32_t sprite = DemoArt_ObjectSprite(object);
        for (int k = 0; k < DemoArt_ImageCount(sprite); ++k) {
            const Image i = ImageOf(sprite, k);
            for (size_t p = 0; p < i.rgba.size(); p += 4)
                ASSERT_FALSE(i.rgba[p + 3] != 0 && i.rgba[p] == 255 && i.rgba[p + 1] == 255 && i.rgba[p + 2] == 255)
                    << g_GameObjects[object].name << " image " << k;
        }
    }
}

// The line-up in a row, then Tarren's frames 0 to 13 and the enemy
// portraits of heads 0 to 13, each 2 pixels apart on black.
TEST(DemoArtTest, TheLineUpMatchesItsReferencePicture)
{
    constexpr int kCell = 34, kRowHeight = 50, kColumns = 14;
    const int rows = static_cast<int>((std::size(kLineUp) + kColumns - 1) / kColumns) + 2;
    const int width = kCell * kColumns, height = kRowHeight * rows;
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 4, 0);
    const auto put = [&](const Image& i, int cell, int row) {
        for (int y = 0; y < i.height; ++y)
            for (int x = 0; x < i.width; ++x)
                for (int c = 0; c < 4; ++c)
                    sheet[(static_cast<size_t>(row * kRowHeight + y) * width + cell * kCell + x) * 4 + c] =
                        i.rgba[(static_cast<size_t>(y) * i.width + x) * 4 + c];
    };
    for (size_t n = 0; n < std::size(kLineUp); ++n)
        put(ImageOf(DemoArt_ObjectSprite(kLineUp[n]), 0), static_cast<int>(n) % kColumns, static_cast<int>(n) / kColumns);
    for (int k = 0; k < kColumns; ++k) {
        put(ImageOf(DemoArt_ObjectSprite(OBJ_o_tarren), k), k, rows - 2);
        put(ImageOf(78, k), k, rows - 1);
    }
    for (size_t a = 3; a < sheet.size(); a += 4)
        sheet[a] = 255;
    ExpectMatchesReference(sheet, width, height, "game/demo_art_lineup.png", 0);
}

} // namespace

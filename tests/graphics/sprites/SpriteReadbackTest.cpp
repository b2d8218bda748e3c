/*
 * Checks that pixels which exist just on a texture page can be read back into bitmaps, boxes,
 * copies and a placeholder image. SetUp writes a small game data image, loads its pages and then
 * its sprite chunk, so sprite 0 comes from a file and starts without bitmaps. The tests depend on
 * that sprite's frame being stored at half size, because it separates the stored size from the
 * drawn size.
 */
#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/CircleTable.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/SurfaceTargets.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/CBitmap32.h"
#include "tests/graphics/textures/GameDataGraphicsFixture.h"
#include "tools/gamedata/GameDataSprites.h"

#include <cstring>

namespace
{
// A 4 x 2 page: the top row clear, the bottom row four colours; the
// sprite's one frame is the bottom row's right half, stored at half size.
constexpr uint32_t kColours[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};

class SpriteReadback : public GameDataGraphicsFixture
{
protected:
    void SetUp() override
    {
        GameDataGraphicsFixture::SetUp();
        std::vector<uint8_t> rgba(4 * 2 * 4, 0);
        // The page is two rows of four pixels at four bytes each, so byte 16 starts the bottom
        // row.
        std::memcpy(&rgba[16], kColours, sizeof kColours);
        gamedata::GameDataWriter w;
        gamedata::WriteTexturePages(w, {gamedata::TexturePageFromPixels(rgba, 4, 2)});
        gamedata::TexturePageEntryDesc e;
        // Columns 2 and 3 of row 1, the pixels holding kColours[2] and kColours[3].
        e.x = 2, e.y = 1, e.w = 2, e.h = 1;
        // Two stored pixels cover four frame pixels across and one covers two down, which makes
        // the factor 2 in both directions.
        e.xOffset = 2, e.yOffset = 0, e.cropWidth = 4, e.cropHeight = 2;
        e.ow = 8, e.oh = 4;
        const auto entries = gamedata::WriteTexturePageEntries(w, {e});
        gamedata::SpriteDesc s;
        s.name = "sprHalf";
        s.width = 8, s.height = 4;
        s.bboxRight = 7, s.bboxBottom = 3;
        s.frames = {0};
        gamedata::WriteSprites(w, entries, {s});
        ASSERT_TRUE(Load(w));
        // The sprite chunk of the same image, whose entries the page reader
        // has pointed at their pages.
        ASSERT_TRUE(ReadChunks("SPRT", Sprite_LoadChunk));
        ASSERT_NE(Sprite_Data(0), nullptr);
    }

    void TearDown() override
    {
        Sprite_FreeAll();
        GameDataGraphicsFixture::TearDown();
    }
};

// The 8 x 4 frame becomes a 4 x 2 bitmap. The stored pair starts at frame x 2, so it lands in
// columns 1 and 2 of row 0; index 5 is row 1, column 1, and stays clear.
TEST_F(SpriteReadback, FramesAreReadBackAtTheSizeThePageStoresThem)
{
    CSprite& s = *Sprite_Data(0);
    ASSERT_TRUE(s.GenerateBitmapData());
    ASSERT_EQ(s.bitmaps.size(), 1u);
    const CBitmap32& frame = *s.bitmaps[0];
    EXPECT_EQ(frame.GetWidth(), 4) << "8 drawn at factor 2";
    EXPECT_EQ(frame.GetHeight(), 2);
    EXPECT_EQ(frame.GetData()[0], 0u) << "outside the stored pixels";
    EXPECT_EQ(frame.GetData()[1], kColours[2]) << "at target x 2 / 2";
    EXPECT_EQ(frame.GetData()[2], kColours[3]);
    EXPECT_EQ(frame.GetData()[5], 0u);
}

TEST_F(SpriteReadback, AutomaticBoxesOfFileSpritesReadTheirPagesForTheStep)
{
    CSprite& s = *Sprite_Data(0);
    s.SetBoundingBoxMode(SPRITE_BBOX_FULL);
    s.SetBoundingBoxMode(SPRITE_BBOX_AUTOMATIC);
    // The box is counted in pixels of the half-size bitmap: columns 1 to 2 of row 0, both ends
    // included.
    EXPECT_EQ(s.bboxLeft, 1.0f);
    EXPECT_EQ(s.bboxRight, 2.0f);
    EXPECT_EQ(s.bboxTop, 0.0f);
    EXPECT_EQ(s.bboxBottom, 0.0f);
    EXPECT_TRUE(s.bitmaps.empty()) << "the bitmaps were made for this step only";
}

TEST_F(SpriteReadback, DuplicatesOfFileSpritesOwnTheirFramesAndDrawAtTheSourcesSize)
{
    const int32_t index = Sprite_Duplicate(0);
    ASSERT_GE(index, 0);
    const CSprite& copy = *Sprite_Data(index);
    EXPECT_TRUE(copy.ownsPageEntries);
    ASSERT_EQ(copy.bitmaps.size(), 1u);
    ASSERT_EQ(copy.textures.size(), 1u);
    const TexturePageEntry* e = copy.GetFrameEntry(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tp, copy.textures[0]);
    EXPECT_EQ(e->w, 4) << "the page holds the frame at its stored size";
    EXPECT_EQ(e->cropWidth, 8) << "and draws it at the source's size";
    EXPECT_EQ(e->oh, 4);
    // The copy's entry lies at another address, as it must when the copy owns its entries.
    EXPECT_NE(e, Sprite_Data(0)->GetFrameEntry(0));
}
TEST_F(SpriteReadback, APlaceholderIsADiscInTheDrawingColour)
{
    GR_Draw_InitCircleTable();
    // The disc takes the current drawing colour, so the state is set before the call.
    GR_Draw_Set_Alpha(1.0f);
    GR_Draw_Set_Colour(0x00FF00);
    const int32_t index = Sprite_AddEmpty();
    EXPECT_EQ(Sprite_SetPlaceholderImage(index), index);
    // Set back to white before the checks, so that a failing ASSERT cannot leave green behind.
    GR_Draw_Set_Colour(0xFFFFFF);
    EXPECT_EQ(GR_Surface_GetStackDepth(), 0) << "the target is reset";
    const CSprite& s = *Sprite_Data(index);
    EXPECT_STREQ(s.name, "__newsprite1") << "the name stays";
    EXPECT_EQ(s.width, 64);
    EXPECT_EQ(s.height, 64);
    EXPECT_EQ(s.frameCount, 1);
    EXPECT_TRUE(s.precise);
    EXPECT_FALSE(s.preload);
    ASSERT_EQ(s.bitmaps.size(), 1u);
    const uint32_t* pixels = s.bitmaps[0]->GetData();
    // Row 32, column 32 lies at the middle of the 64 x 64 image, and alpha is the top byte of a
    // pixel.
    EXPECT_EQ(pixels[32 * 64 + 32] >> 24, 0xFFu) << "the disc";
    EXPECT_EQ(pixels[32 * 64 + 32] & 0xFFFFFFu, 0x00FF00u) << "in the drawing colour";
    EXPECT_EQ(pixels[0] >> 24, 0u) << "around it the background is removed";
    EXPECT_TRUE(s.MaskBit(32, 32, s.GetMask(0)));
    EXPECT_FALSE(s.MaskBit(1, 1, s.GetMask(0)));
    EXPECT_EQ(Sprite_SetPlaceholderImage(99), -1);
}
} // namespace

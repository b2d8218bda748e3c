/*
 * Checks how sprites get and keep their frames: cut from RGBA strips, loaded from a game data
 * image, duplicated, assigned, merged and given new pages. Strip makes pixels whose alpha follows
 * a small function, so the expected boxes and masks can be worked out from that function. Cut
 * returns sprites owned by the test and outside the sprite table, while the SpriteCopies tests
 * work on table slots. Sprites loaded from a file share its pictures and masks; run-time sprites
 * own their bitmaps, pages and entries, and most of the differences tested here follow from that.
 */
#include "graphics/sprites/NineSlice.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/BitmapLoader.h"
#include "graphics/textures/CBitmap32.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/code/Code_Variable.h"
#include "tests/graphics/sprites/SpriteFile.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// An RGBA strip whose pixel alpha comes from a function of (x, y); the red
// byte holds x so that a frame's pixels show where they were cut from.
std::vector<uint8_t> Strip(int w, int h, uint8_t (*alpha)(int, int))
{
    // Four bytes per pixel, rows packed without padding. The size_t cast keeps the product out of
    // int arithmetic.
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            // Holds x modulo 256, which is unique in these strips because none is wider than 100.
            p[0] = static_cast<uint8_t>(x);
            p[1] = 0x40;
            p[2] = 0x80;
            p[3] = alpha(x, y);
        }
    return rgba;
}

// Pixels are packed with alpha in the top byte and red in the lowest. The coordinates are not
// checked against the bitmap's size.
uint32_t Alpha(const CBitmap32& b, int x, int y)
{
    return b.GetData()[size_t(y) * b.GetWidth() + x] >> 24;
}

class SpriteFrames : public ::testing::Test
{
protected:
    // The variable table is needed for script errors to be thrown, which ReportedError relies on.
    // It is made only if none exists and stays for later tests.
    void SetUp() override
    {
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
    }
    // Frees the sprites in the table; those from Cut are held by unique_ptr and are gone when the
    // test body ends.
    void TearDown() override { Sprite_FreeAll(); }

    // A sprite cut from a strip with the pixels' own alpha.
    static std::unique_ptr<CSprite> Cut(int w, int h, int frames, uint8_t (*alpha)(int, int), bool precise = true)
    {
        // The strip dies when this function returns, so what the tests look at afterwards are the
        // sprite's own bitmaps. The origin is (1, 2), and `precise` decides whether masks are
        // made.
        auto s = std::make_unique<CSprite>();
        const auto rgba = Strip(w, h, alpha);
        s->LoadFromImage(rgba.data(), w, h, frames, precise, true, false, 1, 2, true);
        return s;
    }
};

// Fully opaque throughout, for tests where only sizes and ownership matter.
uint8_t Solid(int, int)
{
    return 255;
}

// Frame 0 of three 4 x 3 frames has one opaque pixel at (1, 1); frame 1 is
// opaque in its right column, frame 2 is clear.
uint8_t ThreeFrames(int x, int y)
{
    // 200 and not 255, so that a copied bitmap can be seen to carry the exact alpha and not just
    // an opaque one.
    if (x == 1 && y == 1)
        return 200;
    // Strip column 7 is column 3 of frame 1, as 7 = 4 + 3.
    return x == 7 ? 255 : 0;
}

// Follows one load through to its results: frame size, box, culling radius, a page and an entry
// per frame, and masks.
TEST_F(SpriteFrames, AStripIsCutIntoFramesWithPagesEntriesBoxAndMasks)
{
    // 100 pixels across three frames: 33 each, the last column dropped.
    const auto wide = Cut(100, 2, 3, Solid);
    EXPECT_EQ(wide->width, 33);
    EXPECT_EQ(wide->frameCount, 3);
    ASSERT_EQ(wide->bitmaps.size(), 3u);
    // The low byte is red, in which Strip stored the column.
    EXPECT_EQ(wide->bitmaps[1]->GetData()[0] & 0xFF, 33u) << "frame 1 starts at column 33";

    // Twelve columns in three frames make frames of 4 x 3.
    const auto s = Cut(12, 3, 3, ThreeFrames);
    EXPECT_EQ(s->width, 4);
    EXPECT_EQ(s->height, 3);
    EXPECT_EQ(s->originX, 1);
    EXPECT_EQ(s->bboxMode, SPRITE_BBOX_AUTOMATIC);
    // The automatic box spans the opaque pixels of every frame.
    EXPECT_EQ(s->bboxLeft, 1.0f);
    // Left comes from frame 0's pixel at column 1; right, top and bottom come from frame 1's
    // column 3, which fills all three rows. The edges are inclusive pixel positions.
    EXPECT_EQ(s->bboxTop, 0.0f);
    EXPECT_EQ(s->bboxRight, 3.0f);
    EXPECT_EQ(s->bboxBottom, 2.0f);
    EXPECT_EQ(s->cullingRadius, 4) << "ceil(sqrt(3^2 + 2^2)) from origin (1, 2)";
    ASSERT_EQ(s->textures.size(), 3u);
    // Each frame has a page of its own, and the sprite owns the entries that describe them, so an
    // entry must name the page at the same position in `textures`.
    ASSERT_TRUE(s->ownsPageEntries);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_GE(s->textures[i], 0);
        const SpriteFrameTexture t = s->GetFrameTexture(i);
        ASSERT_NE(t.entry, nullptr);
        EXPECT_EQ(t.entry->tp, s->textures[i]);
        EXPECT_EQ(t.entry->w, 4);
        EXPECT_EQ(t.entry->oh, 3);
    }
    EXPECT_EQ(s->GetFrameTexture(-1).entry, s->GetFrameTexture(2).entry) << "frame numbers wrap";
    // One mask per frame from the alpha.
    ASSERT_EQ(s->generatedMasks.size(), 3u);
    // A mask has one bit per pixel with the leftmost in the highest bit, and a row of 4 pixels
    // takes one byte. Pixel 1 is therefore 0x40 and pixel 3 is 0x10.
    EXPECT_EQ(s->GetMask(0)[1], 0x40) << "row 1: pixel 1";
    EXPECT_EQ(s->GetMask(1)[0], 0x10) << "row 0: pixel 3";
    EXPECT_EQ(s->GetMask(-1)[0], 0x00) << "frame 2 is clear";
    EXPECT_FALSE(s->MaskBit(1, 1, s->GetMask(2)));

    float bounds[4];
    // Bounds are left, top, right, bottom. Unlike GetFrameTexture and GetMask this does not wrap:
    // frame 3 of 3 gives zeros.
    s->GetFrameBounds(1, bounds);
    EXPECT_EQ(bounds[2], 4.0f) << "an owned entry's full frame";
    s->GetFrameBounds(3, bounds);
    EXPECT_EQ(bounds[2], 0.0f) << "out of range";
    // The bitmap is a new copy that the caller has to delete, hence the unique_ptr. Frame numbers
    // outside the range give null and are not wrapped.
    std::unique_ptr<CBitmap32> copy(s->GetFrameBitmap(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Alpha(*copy, 1, 1), 200u);
    EXPECT_NE(copy->GetData(), s->bitmaps[0]->GetData());
    EXPECT_EQ(s->GetFrameBitmap(3), nullptr);
    EXPECT_EQ(s->GetFrameBitmap(-1), nullptr);

    // Without precision no masks are made.
    const auto plain = std::make_unique<CSprite>();
    // Only the first four columns are made, which are frame 0 of the pattern.
    const auto rgba = Strip(4, 3, ThreeFrames);
    plain->LoadFromImage(rgba.data(), 4, 3, 1, false, false, false, 0, 0, true);
    EXPECT_TRUE(plain->generatedMasks.empty());
}

// After a failed load frameCount still says 3 while `bitmaps` is empty, so the count alone does
// not prove that there are pictures.
TEST_F(SpriteFrames, AStripWithoutPixelsKeepsItsFrameCountButNoFrames)
{
    CapturingConsole console;
    ConsoleCapture capture(g_pDebugConsole);
    CSprite s;
    // A loader without data yields no bitmap, which makes LoadStrip print its message and stop.
    BitmapLoader nothing(nullptr, 4, 4);
    s.LoadStrip(nothing, true, false, 3, true);
    EXPECT_EQ(capture.Text(), "CSprite::LoadStrip :: Unable to load sprite data\n");
    EXPECT_EQ(s.frameCount, 3);
    EXPECT_TRUE(s.bitmaps.empty());
}

// The mode decides who sets the box: automatic and full compute it, and only the manual mode
// accepts one from outside.
TEST_F(SpriteFrames, BoundingBoxModesAndTheManualBox)
{
    const auto s = Cut(12, 3, 3, ThreeFrames);
    const float box[4] = {0, 0, 2, 2};
    s->SetManualBoundingBox(box);
    EXPECT_EQ(s->bboxRight, 3.0f) << "ignored outside the manual mode";
    s->SetBoundingBoxMode(SPRITE_BBOX_FULL);
    EXPECT_EQ(s->bboxLeft, 0.0f);
    // An unknown mode is ignored and the former one stays in force.
    s->SetBoundingBoxMode(7);
    EXPECT_EQ(s->bboxMode, SPRITE_BBOX_FULL) << "modes 0 to 2 only";
    s->SetBoundingBoxMode(SPRITE_BBOX_MANUAL);
    // The same call that had no effect above works now, because the mode was set first.
    s->SetManualBoundingBox(box);
    EXPECT_EQ(s->bboxRight, 2.0f);
    // Recomputing must not overwrite a manual box with one taken from the pixels.
    s->UpdateBoundingBox();
    EXPECT_EQ(s->bboxRight, 2.0f) << "the manual box stays";

    // Frames without an opaque pixel keep left > right.
    const auto clear = Cut(4, 2, 1, [](int, int) -> uint8_t { return 0; });
    // The inverted box is how an empty one shows itself; code that takes a width from it has to
    // expect left > right.
    EXPECT_GT(clear->bboxLeft, clear->bboxRight);
}

// A sprite whose background was not removed but whose pixels keep their
// alpha takes the automatic box from that alpha, as a transparent one does.
TEST_F(SpriteFrames, TheAutomaticBoxOfASpriteWithoutTransparencyFollowsItsAlpha)
{
    CSprite s;
    const auto rgba = Strip(12, 3, ThreeFrames);
    s.LoadFromImage(rgba.data(), 12, 3, 3, false, false, false, 0, 0, true);
    // Confirms that the sprite really counts as not transparent; otherwise the box below would
    // prove nothing new.
    ASSERT_EQ(s.transparent, 0);
    EXPECT_EQ((std::vector<float>{s.bboxLeft, s.bboxTop, s.bboxRight, s.bboxBottom}), (std::vector<float>{1, 0, 3, 2}));
    // Going to the full box and back forces the automatic one to be computed again, so the alpha
    // is used after loading as well.
    s.SetBoundingBoxMode(SPRITE_BBOX_FULL);
    s.SetBoundingBoxMode(SPRITE_BBOX_AUTOMATIC);
    EXPECT_EQ(s.bboxLeft, 1.0f);
}

// sprite_collision_mask's core on a 10 x 10 sprite of three frames:
// frame 0 opaque only at (0, 0), frame 1 at (9, 9) with alpha 100 and
// (5, 5) with alpha 200, frame 2 clear.
uint8_t MaskFrames(int x, int y)
{
    // Splits a strip column into frame and column within it: x 25 is column 5 of frame 2.
    const int f = x / 10, fx = x % 10;
    if (f == 0)
        return fx == 0 && y == 0 ? 255 : 0;
    if (f == 1)
        return fx == 9 && y == 9 ? 100 : fx == 5 && y == 5 ? 200 : 0;
    return 0;
}

// One call of SetCollisionMask and what it should leave behind. Boxes are left, top, right,
// bottom, and `box` carries values only in the manual case.
struct MaskCase
{
    const char* label;
    // True gives each frame a mask of its own; false gives one joined from the pixels of all
    // frames.
    bool separate;
    int32_t mode;
    float box[4];
    int32_t shape;
    // An alpha from 0 to 255; the test moves it into the top byte, where the pixels keep theirs.
    uint32_t tolerance;
    float expectedBox[4];
    // Pixels of frame 2's and frame 1's masks, then whether masks exist.
    std::vector<std::pair<int, int>> frame2Solid;
    // Pixels that must not be set in frame 1's mask. Neither list is looked at when `masks` is
    // false.
    std::vector<std::pair<int, int>> frame1Clear;
    bool masks;
};

// Adds the case parameter to the fixture, so that Cut and the table clean-up are shared with the
// plain tests.
class CollisionMasks : public SpriteFrames, public ::testing::WithParamInterface<MaskCase>
{
};

// Each case starts from a freshly cut sprite, so no mode or mask carries over from the case
// before.
TEST_P(CollisionMasks, FollowTheModeAndShape)
{
    const MaskCase& c = GetParam();
    const auto s = Cut(30, 10, 3, MaskFrames);
    // 128 becomes 0x80000000, which still fits because the field is unsigned.
    s->SetCollisionMask(c.separate, c.mode, c.box, c.shape, c.tolerance << 24);
    EXPECT_EQ(s->bboxMode, c.mode) << c.label;
    EXPECT_EQ(s->bboxLeft, c.expectedBox[0]) << c.label;
    EXPECT_EQ(s->bboxTop, c.expectedBox[1]) << c.label;
    EXPECT_EQ(s->bboxRight, c.expectedBox[2]) << c.label;
    EXPECT_EQ(s->bboxBottom, c.expectedBox[3]) << c.label;
    // An ASSERT, because the checks below read the masks and make sense only if they exist.
    ASSERT_EQ(!s->generatedMasks.empty(), c.masks) << c.label;
    if (!c.masks)
        return;
    // Frame 2 has no visible pixel of its own, so a bit set in its mask must come from the shape
    // or from another frame through sharing.
    for (const auto& [x, y] : c.frame2Solid)
        EXPECT_TRUE(s->MaskBit(x, y, s->GetMask(2))) << c.label << " (" << x << ", " << y << ")";
    for (const auto& [x, y] : c.frame1Clear)
        EXPECT_FALSE(s->MaskBit(x, y, s->GetMask(1))) << c.label << " (" << x << ", " << y << ")";
}

// In the manual case {-3, 2, 40, 7} is cut to {0, 2, 9, 7}, as 9 is the last column. With
// tolerance 128 the pixel of alpha 100 at (9, 9) no longer counts, and the box ends at (5, 5). For
// the diamond, (1, 4) is 3.5 + 0.5 = 4 away from the centre (4.5, 4.5) and inside, while (0, 4) is
// 5 away and outside. The cases are named by index because gtest names allow no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollisionMasks,
    ::testing::Values(
        MaskCase{"rectangle: a box and no masks", true, SPRITE_BBOX_FULL, {}, SPRITE_MASK_RECTANGLE, 0, {0, 0, 9, 9},
                 {}, {}, false},
        MaskCase{"manual box clamped to the frame", true, SPRITE_BBOX_MANUAL, {-3, 2, 40, 7}, SPRITE_MASK_PRECISE, 0,
                 {0, 2, 9, 7}, {}, {{0, 0}}, true},
        MaskCase{"tolerance 128 leaves alpha 100 out of the box, not of the mask", true, SPRITE_BBOX_AUTOMATIC, {},
                 SPRITE_MASK_PRECISE, 128, {0, 0, 5, 5}, {}, {{0, 0}, {4, 5}}, true},
        MaskCase{"tolerance 0 takes every visible pixel", true, SPRITE_BBOX_AUTOMATIC, {}, SPRITE_MASK_PRECISE, 0,
                 {0, 0, 9, 9}, {}, {}, true},
        MaskCase{"shared masks include frame 0's pixels", false, SPRITE_BBOX_FULL, {}, SPRITE_MASK_PRECISE, 0,
                 {0, 0, 9, 9}, {{0, 0}}, {{1, 0}}, true},
        MaskCase{"an ellipse fitted to the box", true, SPRITE_BBOX_FULL, {}, SPRITE_MASK_ELLIPSE, 0, {0, 0, 9, 9},
                 {{0, 4}, {4, 4}, {9, 5}}, {{0, 0}, {9, 9}}, true},
        MaskCase{"a diamond fitted to the box", true, SPRITE_BBOX_FULL, {}, SPRITE_MASK_DIAMOND, 0, {0, 0, 9, 9},
                 {{1, 4}, {4, 1}}, {{0, 4}, {0, 1}, {8, 8}}, true}),
    [](const ::testing::TestParamInfo<MaskCase>& param) { return "Case" + std::to_string(param.index); });

// Trimming shrinks an entry to the visible pixels and moves its offset by the same amount, so the
// picture stays where it was.
TEST_F(SpriteFrames, AutomaticMasksTrimOwnedEntriesToTheVisiblePixels)
{
    const auto s = Cut(30, 10, 3, MaskFrames);
    const float none[4] = {};
    s->SetCollisionMask(true, SPRITE_BBOX_AUTOMATIC, none, SPRITE_MASK_PRECISE, 0);
    // Visible pixels at (5, 5) and (9, 9) give offset 5 and size 9 - 5 + 1 = 5. The source x moves
    // along, since each frame starts at 0 on its own page.
    const TexturePageEntry* f1 = s->GetFrameTexture(1).entry;
    EXPECT_EQ(f1->xOffset, 5);
    EXPECT_EQ(f1->x, 5);
    EXPECT_EQ(f1->w, 5);
    EXPECT_EQ(f1->cropHeight, 5);
    const TexturePageEntry* f2 = s->GetFrameTexture(2).entry;
    EXPECT_EQ(f2->xOffset, 0);
    EXPECT_EQ(f2->cropWidth, 1) << "a clear frame becomes a 1 x 1 target at (0, 0)";
    EXPECT_EQ(f2->cropHeight, 1);
    float bounds[4];
    // The bounds follow the trimmed entry: left is the offset 5, and bottom is 5 + 5 = 10.
    s->GetFrameBounds(1, bounds);
    EXPECT_EQ(bounds[0], 5.0f);
    EXPECT_EQ(bounds[3], 10.0f);
}

// Adds a sprite that comes from a game data image, for comparison with sprites made at run time.
class SpriteCopies : public SpriteFrames
{
protected:
    // A game-data sprite (index 0) whose frames and masks are in the file.
    void LoadFileSprite()
    {
        // The page entries are written first because the sprite's frame list refers to them by
        // position: {0} is the only entry.
        gamedata::GameDataWriter w;
        gamedata::TexturePageEntryDesc e;
        e.w = e.h = 8;
        const auto entries = gamedata::WriteTexturePageEntries(w, {e});
        gamedata::SpriteDesc d;
        d.name = "sprFile";
        d.width = d.height = 8;
        d.bboxRight = d.bboxBottom = 7;
        d.collisionKind = 1;
        d.frames = {0};
        // Eight rows of one byte each; 0x0F marks the right half of each row as solid.
        d.masks = {std::vector<uint8_t>(8, 0x0F)};
        d.extended = true;
        // The last five values are the tile modes; the duplicate is later checked for the final 2.
        d.nineSlice = std::array<int32_t, 10>{2, 2, 2, 2, 1, 0, 1, 0, 1, 2};
        gamedata::WriteSprites(w, entries, {d});
        ASSERT_TRUE(file.Load(w));
    }
    // Owns the image bytes and must outlive the sprites made from them. Its destructor frees the
    // sprite table first, and only then does the image go.
    SpriteFile file;
};

// Copying depends on where the pictures came from: file pictures and masks are shared by pointer,
// run-time ones are copied in full. The copy goes into a new slot and gets a name made from that
// slot's number.
TEST_F(SpriteCopies, DuplicatesShareFilePicturesOrCopyRunTimeFrames)
{
    LoadFileSprite();
    const CSprite* original = Sprite_Data(0);
    const int32_t copyIndex = Sprite_Duplicate(0);
    ASSERT_EQ(copyIndex, 1);
    const CSprite* copy = Sprite_Data(1);
    EXPECT_STREQ(Sprite_GetName(1), "__newsprite1");
    EXPECT_EQ(copy->GetFrameEntry(0), original->GetFrameEntry(0)) << "the file's entry is shared";
    EXPECT_TRUE(copy->BorrowsPageEntries());
    EXPECT_EQ(copy->GetMask(0), original->GetMask(0)) << "and so are the file's masks";
    ASSERT_NE(copy->nineSlice, nullptr);
    // A new object, so that changing or freeing one sprite's settings leaves the other's alone.
    EXPECT_NE(copy->nineSlice, original->nineSlice) << "nine-slice settings are copied into a new object";
    EXPECT_EQ(copy->nineSlice->tileModes[4], 2);
    // Slot 7 does not exist, so there is nothing to copy and no slot is added.
    EXPECT_EQ(Sprite_Duplicate(7), -1);

    // A run-time sprite's copy owns copies of its bitmaps and new pages.
    const int32_t added = Sprite_AddEmpty();
    const auto rgba = Strip(12, 3, ThreeFrames);
    Sprite_Data(added)->LoadFromImage(rgba.data(), 12, 3, 3, true, true, false, 0, 0, true);
    const int32_t second = Sprite_Duplicate(added);
    const CSprite* a = Sprite_Data(added);
    const CSprite* b = Sprite_Data(second);
    ASSERT_EQ(b->bitmaps.size(), 3u);
    // Different bitmaps and different pages mean that either sprite can be changed or deleted
    // without touching the other.
    EXPECT_NE(b->bitmaps[0].get(), a->bitmaps[0].get());
    EXPECT_NE(b->textures[0], a->textures[0]);
    EXPECT_TRUE(b->ownsPageEntries);
    // The mask rows are equal in content but lie in separate memory.
    EXPECT_EQ(b->GetMask(0)[1], a->GetMask(0)[1]);
    EXPECT_NE(b->GetMask(0), a->GetMask(0));
    EXPECT_STREQ(b->name, Sprite_GetName(second));
}

// Assign replaces the picture and size of a slot but keeps its index and name, so references to
// the slot stay good.
TEST_F(SpriteCopies, AssignKeepsTheDestinationsPlaceAndRefusesWhatItCannotCopy)
{
    LoadFileSprite();
    const int32_t target = Sprite_AddEmpty();
    EXPECT_TRUE(Sprite_Assign(target, 0));
    EXPECT_EQ(Sprite_Data(target)->width, 8);
    EXPECT_EQ(Sprite_Data(target)->index, target);
    EXPECT_STREQ(Sprite_Data(target)->name, "__newsprite1");
    EXPECT_FALSE(Sprite_Assign(target, 9)) << "no source";
    EXPECT_FALSE(Sprite_Assign(-1, 0)) << "no slot to fill";
    EXPECT_FALSE(Sprite_Assign(5, 0)) << "no slot to fill";
    // Deleting empties the slot without removing it, so index 1 can be filled again, while 5 never
    // was a slot.
    ASSERT_TRUE(Sprite_Delete(target));
    EXPECT_TRUE(Sprite_Assign(target, 0)) << "an emptied slot is filled again";
    EXPECT_STREQ(Sprite_GetName(target), "<undefined>") << "its name was deleted with it";

    CSprite vector;
    vector.kind = SPRITE_KIND_VECTOR;
    vector.width = 99;
    // A source that is not a bitmap sprite is ignored without an error, and the destination keeps
    // its width of 8.
    Sprite_Data(0)->Assign(vector);
    EXPECT_EQ(Sprite_Data(0)->width, 8) << "only bitmap sprites are copied";

    int32_t index = -1;
    // Slots 0 and 1 are taken, so the new sprite gets 2. The record starts with that index and
    // then holds the third argument ahead of the first two.
    const auto record = Sprite_AddForExtension(&index, 10, 11, 12, 13);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(record, (std::array<int32_t, 5>{2, 12, 10, 11, 13}));
}

// Both operations work on the frames' bitmaps. A file sprite has none, so the error names the
// side, source or destination, that lacks them.
TEST_F(SpriteCopies, MergeAndAlphaNeedCopiesOfTheFrames)
{
    LoadFileSprite();
    CSprite& fileSprite = *Sprite_Data(0);
    // Two frames of 4 x 4, the size to which merged frames are brought.
    const auto own = Cut(8, 4, 2, Solid);
    EXPECT_EQ(ReportedError([&] { own->Merge(fileSprite); }),
              "sprite_merge() requires the source sprite to have been duplicated");
    EXPECT_EQ(ReportedError([&] { fileSprite.Merge(*own); }),
              "sprite_merge() requires the destination sprite to have been duplicated");
    EXPECT_EQ(ReportedError([&] { fileSprite.SetAlphaFromSprite(*own); }),
              "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
    EXPECT_EQ(ReportedError([&] { own->SetAlphaFromSprite(fileSprite); }),
              "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");

    // Merged frames are resized to the destination's size.
    const auto big = Cut(16, 8, 2, Solid);
    // Adds two frames of 8 x 8 behind the two already there, so frames 2 and 3 are the resized
    // ones and need pages too.
    own->Merge(*big);
    EXPECT_EQ(own->frameCount, 4);
    ASSERT_EQ(own->bitmaps.size(), 4u);
    EXPECT_EQ(own->bitmaps[3]->GetWidth(), 4);
    EXPECT_EQ(own->bitmaps[3]->GetHeight(), 4);
    EXPECT_EQ(own->textures.size(), 4u);

    // Alpha = min(alpha, mean of the source's colour bytes), source frames
    // taken in turn.
    const auto dark = Cut(4, 4, 1, Solid);
    // All three colour bytes are 0x30, so their mean is 0x30 as well, and min(255, 0x30) leaves
    // 0x30 as the new alpha.
    for (int i = 0; i < 16; ++i)
        dark->bitmaps[0]->GetData()[i] = 0xFF303030u;
    own->SetAlphaFromSprite(*dark);
    // Frame 2 is read although the source has a single frame, which shows that the source frames
    // are used over again.
    EXPECT_EQ(Alpha(*own->bitmaps[2], 0, 0), 0x30u);

    // Frames added one by one take the first frame's size.
    CSprite grown;
    BitmapLoader first(Strip(3, 2, Solid).data(), 3, 2);
    std::unique_ptr<IBitmap> a(first.GetBitmap(0));
    // The sprite was empty, so this 3 x 2 bitmap fixes the size. The caller keeps ownership of the
    // bitmap it passes.
    grown.AddFrameFromBitmap(a.get(), false, false, true);
    BitmapLoader second(Strip(6, 6, Solid).data(), 6, 6);
    std::unique_ptr<IBitmap> b(second.GetBitmap(0));
    // The 6 x 6 bitmap is brought to 3 x 2, and its page entry gets the same width.
    grown.AddFrameFromBitmap(b.get(), false, false, true);
    EXPECT_EQ(grown.frameCount, 2);
    EXPECT_EQ(grown.width, 3);
    EXPECT_EQ(grown.bitmaps[1]->GetWidth(), 3);
    EXPECT_EQ(grown.bitmaps[1]->GetHeight(), 2);
    EXPECT_EQ(grown.GetFrameTexture(1).entry->w, 3);
}

// Pages can be lost and made again from the bitmaps a run-time sprite keeps; file sprites have no
// such bitmaps and must come through unchanged.
TEST_F(SpriteCopies, PreparingGivesRunTimeSpritesTheirPagesAndLeavesFileSpritesAlone)
{
    LoadFileSprite();
    const int32_t added = Sprite_AddEmpty();
    const auto rgba = Strip(4, 4, Solid);
    Sprite_Data(added)->LoadFromImage(rgba.data(), 4, 4, 1, true, true, false, 0, 0, true);
    // Gives up the pages and marks each with -1, while the frame's slot in `textures` stays.
    Sprite_Data(added)->FreeTextures();
    EXPECT_EQ(Sprite_Data(added)->textures[0], -1);
    const TexturePageEntry* fileEntry = Sprite_Data(0)->GetFrameEntry(0);
    Sprite_PrepareAll();
    EXPECT_GE(Sprite_Data(added)->textures[0], 0);
    // The entry has to follow the new page number, or the frame would still name the page given up
    // above.
    EXPECT_EQ(Sprite_Data(added)->GetFrameEntry(0)->tp, Sprite_Data(added)->textures[0]);
    EXPECT_EQ(Sprite_Data(0)->GetFrameEntry(0), fileEntry);
    // File sprites find their page through the shared entry, so no page list is made for them.
    EXPECT_TRUE(Sprite_Data(0)->textures.empty());
}
} // namespace

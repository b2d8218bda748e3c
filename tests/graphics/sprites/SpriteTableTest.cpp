/*
 * Builds small game-data files in memory, loads them and checks the sprites that come out. A test
 * fills a SpriteDesc, writes the texture page entries, hands them with the same writer to
 * WriteSprites, loads the result through a SpriteFile and reads the sprites back by slot. The
 * cases cover the record layouts, mask counts, lookup and deletion by name, damaged or unknown
 * payloads, and a sequence stored in a record. The sprite table is reached through free functions,
 * so the slot numbers expected below hold only for the file the test has just loaded.
 */
#include "animation/sequences/CSequence.h"
#include "animation/sequences/SequenceTracks.h"
#include "base/containers/HashMap.h"
#include "graphics/sprites/NineSlice.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/TexturePages.h"
#include "tests/graphics/sprites/SpriteFile.h"
#include "tests/support/CapturingConsole.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using gamedata::SpriteDesc;

// A 10 x 6 sprite with origin (3, 2) on three frames; its box and radius
// are the same in every layout.
SpriteDesc Base(const char* name)
{
    SpriteDesc s;
    s.name = name;
    s.width = 10;
    s.height = 6;
    // The four edges all differ, so a reader that swaps two of them fails the checks.
    s.bboxLeft = 1;
    s.bboxRight = 8;
    s.bboxBottom = 5;
    s.bboxTop = 2;
    s.originX = 3;
    s.originY = 2;
    s.collisionKind = 1;
    // Indices into the list from ThreeEntries, so frame 2 uses the entry at x 20.
    s.frames = {0, 1, 2};
    return s;
}

// Base in the extended layout, of that kind.
SpriteDesc Extended(const char* name, int32_t kind)
{
    SpriteDesc s = Base(name);
    s.extended = true;
    s.kind = kind;
    return s;
}

// Tied to the size in Base: a new width or height there needs a new length here. Every byte is the
// same, so the first byte alone tells which mask a lookup returned.
std::vector<uint8_t> Mask(uint8_t fill)
{
    return std::vector<uint8_t>(2 * 6, fill); // (10 + 7) / 8 = 2 bytes, 6 rows
}

// Writes three 4 x 4 entries at x 0, 10 and 20, so the x of an entry shows which frame it came
// from.
gamedata::TexturePageEntries ThreeEntries(gamedata::GameDataWriter& w)
{
    gamedata::TexturePageEntryDesc e;
    e.w = e.h = 4;
    std::vector<std::optional<gamedata::TexturePageEntryDesc>> list;
    for (int16_t i = 0; i < 3; ++i)
    {
        e.x = static_cast<int16_t>(i * 10);
        list.push_back(e);
    }
    return gamedata::WriteTexturePageEntries(w, list);
}

// Loads a file of the three entries and this one sprite.
bool LoadOne(SpriteFile& file, const SpriteDesc& s)
{
    // The writer is gone on return while callers go on reading the sprite from slot 0, so nothing
    // loaded may depend on it.
    gamedata::GameDataWriter w;
    const auto entries = ThreeEntries(w);
    gamedata::WriteSprites(w, entries, {s});
    return file.Load(w);
}

struct LayoutCase
{
    const char* label;
    bool format2;
    bool extended;
    int32_t version;
    bool countInList;
    // Also picks the mask checks: 3 matches the three masks written, 0 does not.
    int32_t expectedFrames;
};

class SpriteLayouts : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(SpriteLayouts, RecordLoadsWithItsSizeOriginBoxRadiusFramesAndMasks)
{
    const LayoutCase& c = GetParam();
    SpriteFile file(c.format2);
    gamedata::GameDataWriter w;
    const auto entries = ThreeEntries(w);
    SpriteDesc s = Base("sprHero");
    s.extended = c.extended;
    s.version = c.version;
    s.countInList = c.countInList;
    s.playbackSpeed = 12.5f;
    s.playbackSpeedType = 1;
    // Three different fills, so that first bytes tell the masks apart.
    s.masks = {Mask(0xFF), Mask(0x0F), Mask(0xF0)};
    if (!c.format2 && c.extended)
        s.frames.clear(); // files before format 2 carry no frames in this layout
    if (c.extended && c.version >= 3)
        s.nineSlice = std::array<int32_t, 10>{1, 2, 3, 4, 1, 0, 1, 2, 3, 4};
    // The empty entry takes slot 0, so the table has two slots but counts one sprite, which must
    // know its index as 1.
    gamedata::WriteSprites(w, entries, {std::nullopt, s}, c.format2);
    ASSERT_TRUE(file.Load(w)) << c.label;

    EXPECT_EQ(Sprite_Data(0), nullptr) << "an offset of 0 leaves the slot empty";
    EXPECT_EQ(Sprite_Count(), 1);
    const CSprite* sprite = Sprite_Data(1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_STREQ(sprite->name, "sprHero");
    EXPECT_EQ(sprite->index, 1);
    EXPECT_EQ(sprite->width, 10);
    EXPECT_EQ(sprite->height, 6);
    EXPECT_EQ(sprite->originX, 3);
    EXPECT_EQ(sprite->originY, 2);
    EXPECT_EQ(sprite->bboxLeft, 1.0f);
    EXPECT_EQ(sprite->bboxTop, 2.0f);
    EXPECT_EQ(sprite->bboxRight, 8.0f);
    EXPECT_EQ(sprite->bboxBottom, 5.0f);
    EXPECT_EQ(sprite->precise, 1);
    // The 7 and 4 run from the origin (3, 2) to the far corner (10, 6) of the whole image, not of
    // the box, whose right edge is only 5 away.
    EXPECT_EQ(sprite->cullingRadius, 9) << "ceil(sqrt(7^2 + 4^2)) = ceil(8.06)";
    EXPECT_EQ(sprite->frameCount, c.expectedFrames);
    EXPECT_EQ(sprite->maskCount, 3);
    // Masks are separate only when there is one for each frame.
    EXPECT_EQ(sprite->separateMasks, c.expectedFrames == 3 ? 1 : 0);
    EXPECT_EQ(sprite->GetMask(0)[0], 0xFF);
    if (c.expectedFrames == 3)
    {
        EXPECT_EQ(sprite->GetMask(-1)[0], 0xF0) << "frame -1 of three is frame 2";
        EXPECT_EQ(sprite->GetFrameEntry(-1)->x, 20);
    }
    else
    {
        EXPECT_EQ(sprite->GetMask(2)[0], 0xFF) << "masks not matching the frames: the first serves all";
    }
    // The 12.5 written above is expected back only from the extended layout in format 2; the other
    // layouts give 30.
    EXPECT_EQ(sprite->playbackSpeed, c.format2 && c.extended ? 12.5f : 30.0f);
    // The case before format 2 has version 3 and a nine-slice in its description, yet must load
    // without one.
    ASSERT_EQ(sprite->nineSlice != nullptr, c.extended && c.version >= 3 && c.format2);
    if (sprite->nineSlice)
    {
        EXPECT_TRUE(sprite->NineSliceOn());
        EXPECT_EQ(sprite->nineSlice->left, 1);
        EXPECT_EQ(sprite->nineSlice->bottom, 4);
        EXPECT_EQ(sprite->nineSlice->tileModes[4], 4);
        EXPECT_TRUE(sprite->nineSlice->changed);
    }
}

// Tests are named by index because the labels hold spaces and punctuation, which googletest does
// not accept in names.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SpriteLayouts,
    ::testing::Values(LayoutCase{"plain", true, false, 0, false, 3},
                      LayoutCase{"plain, count before the list", true, false, 0, true, 3},
                      LayoutCase{"plain, before format 2", false, false, 0, false, 3},
                      LayoutCase{"extended version 1", true, true, 1, false, 3},
                      LayoutCase{"extended version 2", true, true, 2, false, 3},
                      LayoutCase{"extended version 3 with nine-slice", true, true, 3, false, 3},
                      LayoutCase{"extended before format 2: mask count at +68", false, true, 3, false, 0}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return "Case" + std::to_string(param.index); });

TEST(SpriteTable, MaskCountsGiveSeparateSharedOrNoMasks)
{
    struct Case
    {
        size_t masks;
        bool separate;
    } cases[] = {{3, true}, {2, false}, {1, false}, {0, false}};
    for (const Case& c : cases)
    {
        // A new file for each count, so slot 0 is the sprite of this pass.
        SpriteFile file;
        gamedata::GameDataWriter w;
        const auto entries = ThreeEntries(w);
        SpriteDesc s = Base("sprMasks");
        for (size_t i = 0; i < c.masks; ++i)
            s.masks.push_back(Mask(static_cast<uint8_t>(i + 1)));
        gamedata::WriteSprites(w, entries, {s});
        ASSERT_TRUE(file.Load(w));
        const CSprite* sprite = Sprite_Data(0);
        if (c.masks == 0)
        {
            // The lookup gives null here, so this case must leave the loop before the byte
            // comparison below.
            EXPECT_EQ(sprite->GetMask(1), nullptr);
            EXPECT_TRUE(sprite->MaskBit(9, 5, sprite->GetMask(1))) << "no mask: every pixel solid";
            continue;
        }
        // Mask i is filled with i + 1: frame 1 reads 2 from its own mask and 1 from the shared
        // first. Two masks for three frames still count as shared, though a second mask exists.
        EXPECT_EQ(sprite->GetMask(1)[0], c.separate ? 2 : 1) << c.masks << " masks";
    }
}

TEST(SpriteTable, FindComparesNamesWhoseHashesCollide)
{
    // Two names whose 31-bit hashes are equal.
    const char* a = "spr_64232";
    const char* b = "spr_73307";
    // Guards the premise: if the hash changes and the names no longer collide, the test stops here
    // instead of passing without testing anything. The 9 is the length of both names.
    ASSERT_EQ(MurmurHash3_32(a, 9, 0) & 0x7FFFFFFF, MurmurHash3_32(b, 9, 0) & 0x7FFFFFFF);
    SpriteFile file;
    gamedata::GameDataWriter w;
    const auto entries = ThreeEntries(w);
    gamedata::WriteSprites(w, entries, {Base(a), Base("sprOther"), Base(b)});
    ASSERT_TRUE(file.Load(w));
    EXPECT_EQ(Sprite_Find(a), 0);
    EXPECT_EQ(Sprite_Find(b), 2);
    EXPECT_EQ(Sprite_Find("spr_missing"), -1);

    // The first of the colliding pair goes, so finding the second must not depend on it. A second
    // delete of the same slot reports false.
    ASSERT_TRUE(Sprite_Delete(0));
    EXPECT_FALSE(Sprite_Delete(0));
    EXPECT_STREQ(Sprite_GetName(0), "<undefined>");
    EXPECT_EQ(Sprite_Find(a), -1);
    EXPECT_EQ(Sprite_Find(b), 2) << "deleting one name keeps the other";
    EXPECT_EQ(Sprite_Count(), 2);

    const int32_t added = Sprite_AddEmpty();
    // Slot 0 is free by now, yet the new sprite goes after slot 2 and takes its name from its slot
    // number.
    EXPECT_EQ(added, 3) << "slots are not reused";
    EXPECT_STREQ(Sprite_GetName(added), "__newsprite3");
    EXPECT_EQ(Sprite_Find("__newsprite3"), 3);
    // Slots now run from 0 to 3; -1 and 4 lie just outside.
    EXPECT_EQ(Sprite_Data(-1), nullptr);
    EXPECT_EQ(Sprite_Data(4), nullptr);
}

TEST(SpriteTable, DamagedSkeletonBlobIsReportedInTheErrorBlock)
{
    ConsoleCapture console(g_pMainConsole);
    SpriteFile file;
    SpriteDesc s = Extended("sprSpine", 2);
    s.frames = {0};
    s.skeletonBlob = {2, 0, 0, 0};
    // A damaged skeleton does not fail the load: the sprite stays in the table with its kind, and
    // the damage shows only on the console.
    ASSERT_TRUE(LoadOne(file, s));
    EXPECT_EQ(Sprite_Data(0)->frameCount, 0x7FFFFFFF);
    EXPECT_EQ(Sprite_Data(0)->kind, 2);
    const std::string bang(77, '!');
    // The whole text is compared, so any further console output during the load fails the test.
    EXPECT_EQ(console.Text(), bang + "\n" + bang + "\nSpine Error Detected: sprSpine - skeleton blob is damaged\n" + bang + "\n" +
                                  bang + "\n");
}

// A kind the reader does not know has no payload: nothing is read as
// frames or vector data, and the nine-slice record still is.
TEST(SpriteTable, AnUnknownKindReadsNoPayload)
{
    ConsoleCapture console(g_pMainConsole);
    SpriteFile file;
    // Base still lists three frames; the frame count of 0 below shows that they are not taken up.
    SpriteDesc s = Extended("sprOther", 3);
    s.nineSlice = std::array<int32_t, 10>{1, 2, 3, 4, 1, 0, 0, 0, 0, 0};
    ASSERT_TRUE(LoadOne(file, s)) << console.Text();
    const CSprite* sprite = Sprite_Data(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->kind, 3);
    EXPECT_EQ(sprite->vectorFlag, 0);
    EXPECT_EQ(sprite->frameCount, 0);
    EXPECT_EQ(sprite->pageEntries, nullptr);
    ASSERT_NE(sprite->nineSlice, nullptr);
    EXPECT_EQ(console.Text(), "");
}

TEST(SpriteTable, MasksRunningPastTheFileAreRefused)
{
    ConsoleCapture console(g_pMainConsole);
    SpriteFile file;
    gamedata::GameDataWriter w;
    const auto entries = ThreeEntries(w);
    SpriteDesc s = Base("sprCut");
    s.masks = {Mask(0xFF)};
    // At 2 bytes a row, 4000 rows need 8000 bytes, while Mask wrote 12. Unlike the damaged
    // skeleton, this fails the whole load.
    s.height = 4000; // the mask written is far shorter than 4000 rows
    gamedata::WriteSprites(w, entries, {s});
    EXPECT_FALSE(file.Load(w));
    EXPECT_NE(console.Text().find("Game data is damaged"), std::string::npos);
}
} // namespace

TEST(SpriteSequence, ARecordsOwnSequenceIsReadAndGivesTheSpriteItsOrigin)
{
    SpriteFile file(true);
    gamedata::GameDataWriter w;
    const auto entries = ThreeEntries(w);
    SpriteDesc s = Base("sprPlayed");
    s.extended = true;
    s.version = 3;
    gamedata::SequenceDesc sequence;
    sequence.name = "sprPlayed";
    sequence.loopMode = 1;
    sequence.playbackSpeed = 15.0f;
    sequence.length = 3.0f;
    // Differs from the (3, 2) in Base, so the origin checks show which of the two the sprite took.
    sequence.xorigin = 5;
    sequence.yorigin = 4;
    // A track without keys: the writer aligns keyframe blocks within the
    // chunk, which need not lie aligned in this file.
    sequence.tracks = {gamedata::Track("GroupTrack", "frames")};
    s.sequence = sequence;
    // A second record of the same layout and version without a sequence: it must load with a null
    // one and not pick up its neighbour's.
    SpriteDesc plain = Base("sprPlain");
    plain.extended = true;
    plain.version = 3;
    gamedata::WriteSprites(w, entries, {s, plain}, true);
    ConsoleCapture capture(g_pMainConsole);
    ASSERT_TRUE(file.Load(w));
    EXPECT_EQ(capture.Text(), "");

    const CSprite* played = Sprite_Data(0);
    ASSERT_NE(played, nullptr);
    // Stops the test here on null, as the lines below read through the pointer.
    ASSERT_NE(played->sequence, nullptr);
    EXPECT_STREQ(played->sequence->name, "sprPlayed");
    EXPECT_EQ(played->sequence->loopmode, 1);
    EXPECT_EQ(played->sequence->playbackSpeed, 15.0f);
    EXPECT_EQ(played->sequence->length, 3.0f);
    ASSERT_NE(played->sequence->tracks, nullptr);
    EXPECT_EQ(played->sequence->tracks->type, 11);
    EXPECT_EQ(played->originX, 5);
    EXPECT_EQ(played->originY, 4);
    EXPECT_EQ(Sprite_Data(1)->sequence, nullptr);
}

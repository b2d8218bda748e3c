/*
 * Tests how skeleton sprites load from game data and from files, and how their animation state
 * turns frame numbers into poses. The loading tests build a blob or write files, load a sprite and
 * look at its pages, its error text and who frees the textures. The animation tests skip the
 * sprite: they read the atlas, then the JSON against that atlas, and pose an instance made from
 * the result. Expected times and positions follow from the shared fixture's keys at 30 frames per
 * second, so a change to that skeleton changes the numbers here.
 */
#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/skelkit/SkelPose.h"
#include "graphics/sprites/SkeletonSprite.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/ImagePNGWrite.h"
#include "graphics/textures/TexturePages.h"
#include "base/gamedata/GameData_Header.h"
#include "base/files/SaveArea.h"
#include "base/memory/MemoryManager.h"
#include "tests/graphics/sprites/SkeletonFixture.h"
#include "tests/graphics/sprites/SpriteFile.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ImageTools.h"
#include "tests/support/ScopedSaveArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using gamedata::SpriteDesc;

// Writes count entries of 16 x 16 whose page numbers start at 7 and go up by one. Starting above 0
// keeps a page number from being mistaken for an index into the entries or the atlas.
gamedata::TexturePageEntries Entries(gamedata::GameDataWriter& w, int count)
{
    std::vector<std::optional<gamedata::TexturePageEntryDesc>> list;
    for (int16_t i = 0; i < count; ++i)
    {
        gamedata::TexturePageEntryDesc e;
        e.w = e.h = 16;
        e.page = static_cast<int16_t>(7 + i);
        list.push_back(e);
    }
    return gamedata::WriteTexturePageEntries(w, list);
}

// Loads one skeleton sprite "sprSpine" of the blob over two entries.
CSprite* LoadBlob(SpriteFile& file, const std::vector<uint8_t>& blob)
{
    gamedata::GameDataWriter w;
    const auto entries = Entries(w, 2);
    SpriteDesc s;
    s.name = "sprSpine";
    s.extended = true;
    s.kind = 2;
    // The two frames name the two entries written above, and skeleton pages are bound to them in
    // this order.
    s.frames = {0, 1};
    s.skeletonBlob = blob;
    gamedata::WriteSprites(w, entries, {s});
    // A fatal assertion cannot be used in a function that returns a value, so a failed load is
    // recorded here and the test runs on.
    EXPECT_TRUE(file.Load(w));
    return Sprite_Data(0);
}

// Gives the texture record that loading hung on an atlas page, or null if the page got no texture.
// The page index is not checked, so it must be below the atlas's page count.
const SkeletonPageTexture* Record(const CSkeletonSprite& s, int page)
{
    return static_cast<const SkeletonPageTexture*>(s.atlas->pages[page].rendererObject);
}

// Three atlas pages meet two sprite entries and two blob sizes. Pages 0 and 1 take their own, and
// page 2 falls back to the last of each: entry 1 and the size 128 x 64.
TEST(SkeletonLoad, PagesBindToTheSpritesEntriesInOrderAndExtraPagesReuseTheLast)
{
    const std::string atlas = kSkeletonAtlas + "\nsecond.png\n  size: 8,8\n\nthird.png\n  size: 8,8\n";
    SpriteFile file;
    CSprite* sprite = LoadBlob(file, gamedata::SkeletonBlob(3, kSkeletonJson, atlas, {{64, 32}, {128, 64}}));
    ASSERT_NE(sprite->skeleton, nullptr);
    const CSkeletonSprite& s = *sprite->skeleton;
    ASSERT_TRUE(s.IsValid()) << s.LastError();
    ASSERT_EQ(s.GetPageCount(), 3);
    EXPECT_EQ(Record(s, 0)->entry, sprite->pageEntries[0]);
    EXPECT_EQ(Record(s, 1)->entry, sprite->pageEntries[1]);
    EXPECT_EQ(Record(s, 2)->entry, sprite->pageEntries[1]);
    EXPECT_EQ(s.GetPageTexture(0), 7);
    EXPECT_EQ(s.GetPageTexture(1), 8);
    EXPECT_EQ(s.GetPageTexture(9), 7) << "past the last page means the first";
    EXPECT_EQ(s.atlas->pages[0].width, 64);
    EXPECT_EQ(s.atlas->pages[2].height, 64);
    // Region coordinates stand against the blob's page size.
    const SkelAtlasRegion* arm = s.atlas->FindRegion("arm");
    ASSERT_NE(arm, nullptr);
    // The arm starts at x 16 and ends at y 16. On the blob's 64 x 32 page that gives u = 0.25 and
    // v2 = 0.5, while the 32 x 16 written in the atlas text would give 0.5 and 1.
    EXPECT_FLOAT_EQ(arm->u, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(arm->v2, 16.0f / 32.0f);
    EXPECT_EQ(s.data->bones.size(), 3u);
    EXPECT_EQ(s.data->slots[1].blend, SKEL_BLEND_ADDITIVE);
}

// Damaged blobs and texts: the sprite loads without skeleton data and the
// error block names the kit's reason.
TEST(SkeletonLoad, DamagedBlobsAndTextsAreReportedInvalid)
{
    const auto blob = [](uint32_t version, const std::string& json, const std::string& atlas) {
        return gamedata::SkeletonBlob(version, json, atlas, {{32, 16}});
    };
    std::vector<uint8_t> longTexts = blob(3, kSkeletonJson, kSkeletonAtlas);
    longTexts[8] = 0xFF; // the JSON length runs past the record
    struct Case
    {
        const char* what;
        std::vector<uint8_t> blob;
        // A part of the expected message, searched for in the console text, so the wording around
        // it is free to change.
        const char* reason;
    } cases[] = {
        {"version 4", blob(4, kSkeletonJson, kSkeletonAtlas), "version is not supported"},
        {"header only", {2, 0, 0, 0}, "blob is damaged"},
        {"lengths past the record", longTexts, "blob is damaged"},
        {"JSON cut short", blob(3, kSkeletonJson.substr(0, 40), kSkeletonAtlas), "JSON is malformed"},
        {"JSON not an object", blob(3, "[1, 2]", kSkeletonAtlas), "JSON is malformed"},
        {"missing region", blob(3, kSkeletonJson, "hero.png\n  size: 4,4\n"), "region not found in atlas: torso"},
        {"atlas field outside a page", blob(3, kSkeletonJson, "  size: 4,4\n"), "a field outside a page"},
        {"atlas bad size", blob(3, kSkeletonJson, "hero.png\n  size: -4,x\n"), "atlas line 2"},
        {"parent after child",
         blob(3, R"({"bones":[{"name":"a"},{"name":"b","parent":"c"},{"name":"c"}]})", kSkeletonAtlas),
         "parent bone not found"},
        {"constraints", blob(3, R"({"bones":[{"name":"a"}],"ik":[]})", kSkeletonAtlas),
         "constraints are not supported"},
        {"slot on missing bone",
         blob(3, R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"x"}]})", kSkeletonAtlas),
         "slot bone not found"},
        {"dark colour with alpha",
         blob(3, R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","dark":"ffffffff"}]})", kSkeletonAtlas),
         "slot dark colour is not rrggbb"},
        {"mesh triangle out of range",
         blob(
             3,
             R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"s":{"m":{"type":"mesh","path":"torso","vertices":[0,0,1,0,1,1],"uvs":[0,0,1,0,1,1],"triangles":[0,1,5]}}}}})",
             kSkeletonAtlas),
         "mesh triangle names a missing vertex: m"},
        {"weighted vertices",
         blob(
             3,
             R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"s":{"b":{"type":"boundingbox","vertexCount":2,"vertices":[1,0,0,1,2,3,4]}}}}})",
             kSkeletonAtlas),
         "attachment vertices malformed or weighted: b"},
        {"undeclared event",
         blob(3, R"({"bones":[{"name":"a"}],"animations":{"w":{"events":[{"time":0,"name":"boom"}]}}})",
              kSkeletonAtlas),
         "event not declared: boom"},
        {"curve control outside [0, 1]",
         blob(
             3,
             R"({"bones":[{"name":"a"}],"animations":{"w":{"bones":{"a":{"rotate":[{"time":0,"curve":[2,0,0.5,1]},{"time":1}]}}}}})",
             kSkeletonAtlas),
         "curve is not four numbers"},
        {"key times go down",
         blob(3, R"({"bones":[{"name":"a"}],"animations":{"w":{"bones":{"a":{"rotate":[{"time":1},{"time":0}]}}}}})",
              kSkeletonAtlas),
         "key times must not go down"},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps the message of one case from satisfying the next.
        ConsoleCapture console(g_pMainConsole);
        SpriteFile file;
        CSprite* sprite = LoadBlob(file, c.blob);
        // A failed load still leaves a skeleton object on the sprite, so a caller has to ask
        // IsValid and cannot go by the pointer alone.
        ASSERT_NE(sprite->skeleton, nullptr) << c.what;
        EXPECT_FALSE(sprite->skeleton->IsValid()) << c.what;
        EXPECT_NE(console.Text().find("Spine Error Detected: sprSpine - "), std::string::npos) << c.what;
        EXPECT_NE(console.Text().find(c.reason), std::string::npos) << c.what << ": " << console.Text();
    }
}

TEST(SkeletonLoad, PathsSplitIntoFolderAndName)
{
    // The folder runs up to and including the last separator, and an extension counts only after
    // it. So the dot in "dir.x/hero" stays in the folder, and "a\b.c/hero.json" splits at the
    // slash, not at the earlier backslash or dot. Without a separator the folder is empty.
    const struct
    {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {{"dir/hero.json", "dir/", "hero"},
                 {"hero.json", "", "hero"},
                 {"a\\b.c/hero.json", "a\\b.c/", "hero"},
                 {"dir.x/hero", "dir.x/", "hero"}};
    for (const auto& c : cases)
    {
        std::string folder, name;
        SkeletonSprite_SplitPath(c.path, folder, name);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

// A ".json" file loads with the ".atlas" beside it; its page image becomes
// a texture page that the sprite owns and frees.
TEST(SkeletonLoad, FileSkeletonsReadTheAtlasBesideThemAndFreeTheirPages)
{
    ScopedSaveArea area("SkeletonFiles");
    const std::string dir = GetSavePrePend() + "dir/";
    // The files go into the save area, and the sprite is later loaded by the path relative to it,
    // "dir/hero.json".
    ASSERT_EQ(ImageTool_Run("mkdir -p '" + dir + "'"), 0);
    ASSERT_TRUE(ImageTool_WriteFile(dir + "hero.json", kSkeletonJson.data(), kSkeletonJson.size()));
    ASSERT_TRUE(ImageTool_WriteFile(dir + "hero.atlas", kSkeletonAtlas.data(), kSkeletonAtlas.size()));
    std::vector<uint8_t> pixels(32 * 16 * 4, 0xFF);
    uint64_t pngSize = 0;
    uint8_t* png = PNG_Encode(pixels.data(), 32, 16, &pngSize);
    ASSERT_NE(png, nullptr);
    ASSERT_TRUE(ImageTool_WriteFile(dir + "hero.png", png, pngSize));
    // The encoder's buffer belongs to the caller and has to go back through MemoryManager.
    MemoryManager::Free(png);

    CSprite sprite;
    ConsoleCapture console(g_pMainConsole);
    ASSERT_TRUE(SkeletonSprite_LoadFile(sprite, "dir/hero.json"));
    EXPECT_NE(console.Text().find("First page name: hero.png, size: 32, 16\n"), std::string::npos) << console.Text();
    EXPECT_NE(console.Text().find("Default skin name: default\n"), std::string::npos);
    EXPECT_EQ(sprite.kind, SPRITE_KIND_SKELETON);
    // Kept in a local because the page number can no longer be asked of the sprite once it is
    // freed.
    const int32_t page = sprite.skeleton->GetPageTexture(0);
    ASSERT_GE(page, 0);
    EXPECT_TRUE(Texture_GetSlot(page)->inUse);
    sprite.Free();
    // A freed page may show as no slot at all or as a slot that is not in use, and both are
    // accepted.
    EXPECT_TRUE(Texture_GetSlot(page) == nullptr || !Texture_GetSlot(page)->inUse) << "the page goes with the sprite";

    // The files lie in dir/, so the same name without the folder finds nothing.
    EXPECT_FALSE(SkeletonSprite_LoadFile(sprite, "hero.json")) << "no hero.atlas beside the program or in the save";
    ImageTool_Run("rm -rf '" + GetSavePrePend() + "'");
}

// Page images are decoded as the atlas is read: a file that does not decode
// leaves its page without a texture.
TEST(SkeletonLoad, PageFilesDecodeAtOnceAndUndecodableOnesGetNoTexture)
{
    ScopedSaveArea area("SkeletonPageFiles");
    ASSERT_EQ(ImageTool_Run("mkdir -p '" + GetSavePrePend() + "'"), 0);
    // A raw page is a 16-byte header followed by four bytes per pixel, 16 + 32 x 16 x 4 = 2064
    // bytes here. The header starts with the tag "RAW ", then the width at byte 4 and the height
    // at byte 8. Bytes 12 to 15 keep the 0x7F fill, so the load must not depend on them.
    std::vector<uint8_t> raw(16 + 32 * 16 * 4, 0x7F);
    std::memcpy(raw.data(), "RAW ", 4);
    const uint32_t size[2] = {32, 16};
    std::memcpy(raw.data() + 4, &size[0], 4);
    std::memcpy(raw.data() + 8, &size[1], 4);
    std::vector<uint8_t> pixels(32 * 16 * 4, 0xFF);
    uint64_t pngSize = 0;
    uint8_t* png = PNG_Encode(pixels.data(), 32, 16, &pngSize);
    ASSERT_NE(png, nullptr);
    const std::vector<uint8_t> pngFile(png, png + pngSize);
    MemoryManager::Free(png);
    std::vector<uint8_t> damagedPng = pngFile;
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes. Cutting at 40 leaves the size
    // readable but no pixel data, so reading the header alone must not count as success.
    damagedPng.resize(40);
    const struct
    {
        const char* name;
        std::vector<uint8_t> file;
        bool texture;
    } cases[] = {
        {"png", pngFile, true},
        {"raw", raw, true},
        {"truncated raw", std::vector<uint8_t>(raw.begin(), raw.end() - 1), false},
        {"damaged png", damagedPng, false},
        {"unknown", std::vector<uint8_t>(64, 'x'), false},
    };
    ASSERT_TRUE(ImageTool_WriteFile(GetSavePrePend() + "hero.json", kSkeletonJson.data(), kSkeletonJson.size()));
    ASSERT_TRUE(ImageTool_WriteFile(GetSavePrePend() + "hero.atlas", kSkeletonAtlas.data(), kSkeletonAtlas.size()));
    for (const auto& c : cases) {
        // The atlas names hero.png, so each case overwrites that one file whatever format its
        // bytes are in. The format has to be found from the content, as the raw image loads under
        // this name too.
        ASSERT_TRUE(ImageTool_WriteFile(GetSavePrePend() + "hero.png", c.file.data(), c.file.size()));
        CSprite sprite;
        // The load succeeds in every case: an image that does not decode costs the page its
        // texture, not the sprite its skeleton.
        ASSERT_TRUE(SkeletonSprite_LoadFile(sprite, "hero.json")) << c.name;
        const int32_t page = sprite.skeleton->GetPageTexture(0);
        EXPECT_EQ(page >= 0, c.texture) << c.name;
        EXPECT_EQ(Record(*sprite.skeleton, 0) != nullptr, c.texture) << c.name;
        if (page >= 0) {
            EXPECT_EQ(Texture_GetSlot(page)->width, 32) << c.name;
            EXPECT_EQ(Texture_GetSlot(page)->height, 16) << c.name;
        }
        // Frees the page made for this case before the next sprite is loaded.
        sprite.Free();
    }
    ImageTool_Run("rm -rf '" + GetSavePrePend() + "'");
}

// The counterpart to file skeletons: a page that comes from game data is not the sprite's to free.
// The test makes the page itself and releases it at the end.
TEST(SkeletonLoad, BlobPagesAreBorrowedAndFreeNoTexture)
{
    const int32_t page = Texture_CreateFromPixels(2, 2, std::vector<uint8_t>(16, 0xFF).data(), 16);
    ASSERT_GE(page, 0);
    {
        SpriteFile file;
        gamedata::GameDataWriter w;
        std::vector<std::optional<gamedata::TexturePageEntryDesc>> list(1);
        // The list starts with an empty optional, which must be filled before its page can be set.
        list[0].emplace();
        list[0]->page = static_cast<int16_t>(page);
        const auto entries = gamedata::WriteTexturePageEntries(w, list);
        SpriteDesc s;
        s.name = "sprSpine";
        s.extended = true;
        s.kind = 2;
        s.frames = {0};
        s.skeletonBlob = gamedata::SkeletonBlob(2, kSkeletonJson, kSkeletonAtlas, {{32, 16}});
        gamedata::WriteSprites(w, entries, {s});
        ASSERT_TRUE(file.Load(w));
        EXPECT_EQ(Sprite_Data(0)->skeleton->GetPageTexture(0), page);
    }
    EXPECT_TRUE(Texture_GetSlot(page)->inUse) << "the game data's page outlives the sprite";
    Texture_Free(page);
}

// Skeleton animation measured at 30 frames per second (no room, old format).
class SkeletonAnimation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved first and put back in TearDown, because the flag is global. GoogleTest also runs
        // TearDown when an assertion in SetUp fails, so the flag is restored then too.
        m_format2 = g_fFormat2;
        g_fFormat2 = false;
        std::string error;
        atlas = SkelAtlas_Read(kSkeletonAtlas.data(), kSkeletonAtlas.size(), "", nullptr, error);
        ASSERT_NE(atlas, nullptr) << error;
        data = SkelData_ReadJson(kSkeletonJson.data(), kSkeletonJson.size(), *atlas, error);
        ASSERT_NE(data, nullptr) << error;
        instance = std::make_unique<CSkeletonInstance>(*data);
    }
    void TearDown() override { g_fFormat2 = m_format2; }

    // The track time in frames after posing each frame in turn.
    float PoseFrames(std::initializer_list<float> frames)
    {
        for (float f : frames)
            instance->Pose(f, 0, 0, 1, 1, 0, nullptr);
        // The track time is not wrapped at the end of the loop, so a run past frame 29 gives 30
        // and more.
        return instance->tracks[0].time * 30.0f;
    }

    // Data is read against the atlas and the instance is built on the data. Members are destroyed
    // in reverse order, so declaring them this way round frees the instance first and the atlas
    // last.
    std::unique_ptr<SkelAtlas> atlas;
    std::unique_ptr<SkelData> data;
    std::unique_ptr<CSkeletonInstance> instance;

private:
    bool m_format2 = false;
};

// A falling frame number can mean a step back or a wrap, and the earlier steps decide. After 27,
// 28, 29 the travel is forwards, so 28 means 29 frames on: 29 + 29 = 58. With no step before it,
// the drop from 28 to 0 goes back to 0, but the drop from 29 to 0 spans the whole loop and counts
// as one frame on, 30.
TEST_F(SkeletonAnimation, FrameStepsBecomeTimeStepsWithWrapsInTheDirectionOfTravel)
{
    const struct
    {
        const char* what;
        std::initializer_list<float> frames;
        float time;
    } cases[] = {
        {"one frame per step", {0, 1, 2}, 2},
        {"29 then 0 is one frame on", {27, 28, 29, 0}, 30},
        {"28 after 29 while moving forwards wraps", {27, 28, 29, 28}, 58},
        {"backwards steps", {29, 28, 27}, 27},
        {"a drop of a whole loop is a forward wrap", {29, 0}, 30},
        {"a smaller drop steps back", {28, 0}, 0},
    };
    for (const auto& c : cases)
    {
        // The time and the direction of travel live in the instance, so each case needs a new one.
        instance = std::make_unique<CSkeletonInstance>(*data);
        EXPECT_NEAR(PoseFrames(c.frames), c.time, 1e-3) << c.what;
    }
    // No animation was set by name, so the first one in the data is playing.
    EXPECT_EQ(instance->current->name, "walk");
}

// Frame 15 is 0.5 seconds, half way to the key at 30, so the arm gets 15 on top of its setup x of
// 4. In the world that is 100 + 19 = 119 across and 50 - 8 = 42 down, since the body adds its y of
// -8 and no rotation.
TEST_F(SkeletonAnimation, PosedBonesFollowTheKeysAndTheSetupPose)
{
    instance->Pose(15, 100, 50, 1, 1, 0, nullptr);
    const SkelBone& arm = instance->skeleton.bones[2];
    EXPECT_NEAR(arm.x, 4 + 15, 1e-3);
    // The arm hangs off the body at (0, -8), rotated a quarter turn.
    EXPECT_NEAR(arm.worldX, 100 + 19, 1e-3);
    EXPECT_NEAR(arm.worldY, 50 - 8, 1e-3);
    // The bone's own x axis after a quarter turn: cos 90 = 0 and sin 90 = 1.
    EXPECT_NEAR(arm.a, 0, 1e-5);
    EXPECT_NEAR(arm.c, 1, 1e-5);
    ASSERT_NE(instance->skeleton.slots[1].attachment, nullptr);
    EXPECT_EQ(instance->skeleton.slots[1].attachment->name, "arm");

    // The second animation holds its stepped key until the next.
    ASSERT_FALSE(instance->SetAnimation("jump", true));
    // Frame 40 is 1.33 seconds, between the stepped key at 0.5 and the next at 2. The stepped key
    // holds -10 there, while a straight line between the keys would give about -4.4.
    instance->SetTrackFrame(0, 40);
    instance->Pose(0, 0, 0, 1, 1, 0, nullptr);
    EXPECT_NEAR(instance->skeleton.bones[1].y, -8 - 10, 1e-3);
}

TEST_F(SkeletonAnimation, PosingTheSameStateTwiceDoesNothing)
{
    instance->Pose(5, 10, 20, 1, 1, 0, nullptr);
    // A value no pose would give: if it survives the next call, the bones were not computed again.
    instance->skeleton.bones[2].x = 999;
    instance->Pose(5, 10, 20, 1, 1, 0, nullptr);
    EXPECT_EQ(instance->skeleton.bones[2].x, 999);
    instance->Pose(5, 11, 20, 1, 1, 0, nullptr);
    // Moving x from 10 to 11 is enough to pose again, and the arm returns to 4 + 5 = 9.
    EXPECT_NEAR(instance->skeleton.bones[2].x, 9, 1e-3);
}

// One negative scale mirrors the skeleton and reverses the sense of rotation, so the angle changes
// sign. Two negative scales cancel out and leave 30.
TEST_F(SkeletonAnimation, MirroredScalesNegateTheAngle)
{
    const struct
    {
        float xscale, yscale, angle;
    } cases[] = {{-1, 1, -30}, {1, -1, -30}, {-1, -1, 30}, {1, 1, 30}};
    for (const auto& c : cases)
    {
        instance->Pose(0, 0, 0, c.xscale, c.yscale, 30, nullptr);
        EXPECT_EQ(instance->angle, c.angle) << c.xscale << " " << c.yscale;
    }
}

// Whole loops are dropped first and negative positions count back from the end. 1.25 leaves 0.25,
// and 30 x 0.25 = 7.5 is cut to 7. -0.25 becomes 0.75, and 22.5 is cut to 22.
TEST_F(SkeletonAnimation, SetPositionLandsOnTheFractionOfTheAnimation)
{
    instance->SetTrackPosition(0, 1.25);
    EXPECT_NEAR(instance->GetTrackFrame(0), 7, 1e-3) << "trunc(30 x 0.25)";
    instance->SetTrackPosition(0, -0.25);
    EXPECT_NEAR(instance->GetTrackFrame(0), 22, 1e-3) << "trunc(30 x 0.75)";
    EXPECT_EQ(instance->dirty, 1);
}

// Keys follow Bezier curves between them, and draw-order keys move slots.
TEST(SkeletonKit, CurvesShapeKeysAndDrawOrderKeysMoveSlots)
{
    const std::string json = R"({
      "bones": [ {"name": "root"} ],
      "slots": [ {"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}, {"name": "c", "bone": "root"} ],
      "animations": { "w": {
          "bones": { "root": { "rotate": [ {"time": 0, "angle": 0, "curve": [0.5, 0, 0.5, 1]}, {"time": 1, "angle": 100} ] } },
          "drawOrder": [ {"time": 0.5, "offsets": [ {"slot": "a", "offset": 2} ]} ] } }
    })";
    std::string error;
    const auto atlas = SkelAtlas_Read(kSkeletonAtlas.data(), kSkeletonAtlas.size(), "", nullptr, error);
    ASSERT_NE(atlas, nullptr) << error;
    const auto data = SkelData_ReadJson(json.data(), json.size(), *atlas, error);
    ASSERT_NE(data, nullptr) << error;
    SkelSkeleton skeleton(*data);
    const SkelAnimation& w = data->animations[0];
    // The drawing order is checked after the loop, so these times must end past the key at 0.5.
    const float at[] = {0.25f, 0.5f, 0.75f};
    // The curve's controls are (0.5, 0) and (0.5, 1). At time 0.25 the curve parameter is about
    // 0.2, where the value is 3 x 0.2² - 2 x 0.2³, roughly 0.106, hence 10.6 degrees of 100. The
    // curve is symmetric, so 0.75 gives 100 - 10.6 = 89.4.
    const float eased[] = {10.6f, 50, 89.4f}; // an ease in and out: slow at both ends
    for (int i = 0; i < 3; ++i)
    {
        skeleton.SetBonesToSetupPose();
        skeleton.Apply(w, at[i], false);
        EXPECT_NEAR(skeleton.bones[0].rotation, eased[i], 0.5) << at[i];
    }
    // Slot a leaves index 0 and lands at index 2, while b and c close up in front of it. The list
    // holds slot indices in drawing order, hence 1, 2, 0.
    EXPECT_EQ(skeleton.drawOrder, (std::vector<int32_t>{1, 2, 0})) << "a moved two places up at 0.5";
    skeleton.SetBonesToSetupPose();
    // Resetting the bones does not cover the order, so it is Apply that has to bring the setup
    // order back when no key has been reached yet.
    skeleton.Apply(w, 0.25f, false);
    EXPECT_EQ(skeleton.drawOrder, (std::vector<int32_t>{0, 1, 2})) << "before the key: the setup order";
    // Half way into a crossfade the keyed values lie half way.
    skeleton.SetBonesToSetupPose();
    // The last argument is the weight of the keyed pose. The setup rotation 0 and the keyed 50 at
    // time 0.5 meet at 25.
    skeleton.Apply(w, 0.5f, false, 0.5f);
    EXPECT_NEAR(skeleton.bones[0].rotation, 25, 0.5);
}

// SetAnimation returns true only when a mix starts. It gives false both for a plain restart, which
// does take effect, and for an unknown name, which leaves the current animation playing, so the
// result alone cannot tell success from failure.
TEST_F(SkeletonAnimation, SettingThePlayingAnimationWithoutAMixRestartsIt)
{
    PoseFrames({0, 1, 2, 3});
    EXPECT_FALSE(instance->SetAnimation("walk", true));
    EXPECT_EQ(instance->frame, 0);
    EXPECT_EQ(instance->tracks[0].time, 0);
    EXPECT_EQ(instance->dirty, 1);

    // A mix belongs to an ordered pair of names, from and to, and has to be set before the change
    // that should use it.
    instance->SetMix("walk", "jump", 0.2f);
    EXPECT_TRUE(instance->SetAnimation("jump", true)) << "a mix from walk to jump is set";
    EXPECT_FLOAT_EQ(instance->tracks[0].mixDuration, 0.2f);
    EXPECT_FALSE(instance->SetAnimation("nothing", true));
    EXPECT_EQ(instance->current->name, "jump");
}
} // namespace

/*
 * Runs the builtins that add, replace, copy, save, delete, flush and prefetch sprites, and checks
 * their results against the sprite table, drawn pixels, files and console text. The fixture points
 * the save area at a project name of its own, and outside image tools write the source pictures
 * there and decode the saved ones. Calls go through the builtin table by name, as raw value
 * arrays. Much of the checking concerns failure: the result has to be the right one, the sprite
 * count must not move, and the console must name what was missing.
 */
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/SurfaceTargets.h"
#include "graphics/drawing/Builtins_SpriteResource.h"
#include "graphics/textures/TextureDebug.h"
#include "base/gamedata/GameData_Header.h"
#include "base/files/SaveArea.h"
#include "tests/graphics/sprites/SkeletonStage.h"
#include "runtime/code/ValueConversion.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ImageTools.h"

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

namespace
{

// Sprite resource builtins on a real device, with image files in the save
// area of a test project.
class SpriteResourceBuiltins : public SkeletonStageFixture<16>
{
protected:
    void SetUp() override
    {
        SkeletonStageFixture<16>::SetUp();
        m_savedProject = g_GameHeader.projectName;
        // The save path follows the project name, so the name is changed first, the save area
        // reset next, and the directory made last, when GetSavePrePend gives the test's own path.
        g_GameHeader.projectName = "SpriteResourceFiles";
        SaveArea_Reset();
        ASSERT_EQ(ImageTool_Run("mkdir -p '" + GetSavePrePend() + "'"), 0);
    }
    void TearDown() override
    {
        // The directory goes while the test's project name is still set. After the name is
        // restored, the same command could remove another project's save area.
        ImageTool_Run("rm -rf '" + GetSavePrePend() + "'");
        g_GameHeader.projectName = m_savedProject;
        SaveArea_Reset();
        Sprite_FreeAll();
        SkeletonStageFixture<16>::TearDown();
    }

    // The result starts as undefined, so a builtin that sets no result can be told from one that
    // returns a number. The raw values are copied out of args, which stays alive until the
    // function returns and so outlasts the call. An unknown name fails the test but still returns
    // undefined.
    TestValue Call(const char* name, std::vector<TestValue> args)
    {
        TestValue result = Undefined();
        std::vector<RValue> raw;
        for (TestValue& a : args)
            raw.push_back(a.v);
        bool found = false;
        for (const DrawingBuiltin& b : Builtins_SpriteResourceTable())
            if (std::strcmp(b.name, name) == 0)
            {
                found = true;
                b.function(result.v, nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
            }
        EXPECT_TRUE(found) << name;
        return result;
    }
    double Number(const char* name, std::vector<TestValue> args)
    {
        TestValue v = Call(name, std::move(args));
        return RValue_ToReal(&v.v);
    }

    // A 16 x 8 image of the format the extension names: the left half red,
    // the right half blue.
    std::string WriteImage(const std::string& extension)
    {
        // Repeated calls with one extension overwrite the same file, and later code may name it
        // directly, as the replace test does with halves.png.
        const std::string name = "halves." + extension;
        // The rectangle's corners are inclusive, so columns 8 to 15 turn blue and columns 0 to 7
        // stay red. Cut into two frames of 8 x 8, the first is all red and the second all blue.
        EXPECT_EQ(ImageTool_Run("/usr/bin/convert -size 16x8 xc:red -fill blue -draw 'rectangle 8,0 15,7' '" +
                                GetSavePrePend() + name + "'"),
                  0);
        return name;
    }

    // The colour at (at, at) of a frame drawn at the target's corner.
    uint32_t DrawnCentre(int32_t sprite, int32_t frame, int at = 4)
    {
        // Clearing first keeps an earlier draw from passing for this one. The default position 4
        // suits 8 x 8 frames; a 4 x 4 frame drawn here ends at 3 and needs a smaller value.
        ClearTarget();
        Sprite_Data(sprite)->Draw(static_cast<float>(frame), 0, 0, 1, 1, 0, 0xFFFFFF, 1);
        return Pixel(ReadTarget(), at, at);
    }

    // Just the pointer is kept, not a copy of the text.
    const char* m_savedProject = nullptr;
    TestObjects objects;
};

// JPEG blurs the edge between the halves; the centres keep their colour.
bool Near(uint32_t actual, uint32_t expected)
{
    // The four bytes are compared one by one, alpha included, and each may differ by up to 8: 0xF7
    // against 0xFF passes with a difference of 8, 0xF6 fails with 9. Comparing whole words would
    // let a small error in a high byte count as a huge one.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > 8 || e - a > 8)
            return false;
    }
    return true;
}

TEST_F(SpriteResourceBuiltins, AddedImageFilesLoadAndDrawEachFormat)
{
    for (const char* extension : {"png", "jpg", "gif"})
    {
        SCOPED_TRACE(extension);
        const std::string file = WriteImage(extension);
        // The second argument asks for two frames, so the 16 pixel width is split into 2 x 8; the
        // last two arguments are the origin.
        const int32_t id = static_cast<int32_t>(
            Number("sprite_add", {Str(file.c_str()), Num(2), Num(0), Num(0), Num(1), Num(2)}));
        ASSERT_GE(id, 0);
        EXPECT_EQ(Number("sprite_get_number", {Num(id)}), 2);
        EXPECT_EQ(Number("sprite_get_width", {Num(id)}), 8);
        EXPECT_EQ(Number("sprite_get_height", {Num(id)}), 8);
        EXPECT_EQ(Number("sprite_get_xoffset", {Num(id)}), 1);
        EXPECT_EQ(Number("sprite_get_yoffset", {Num(id)}), 2);
        // Drawn with the origin at (1, 2): the target's (4, 4) is the frame's (5, 6).
        EXPECT_TRUE(Near(DrawnCentre(id, 0), kRed)) << std::hex << DrawnCentre(id, 0);
        EXPECT_TRUE(Near(DrawnCentre(id, 1), kBlue)) << std::hex << DrawnCentre(id, 1);
    }
}

TEST_F(SpriteResourceBuiltins, MissingOrUndecodableFilesAddNothing)
{
    // The count doubles as the index the next new sprite should get, which the last check relies
    // on.
    const int32_t before = Sprite_Count();
    EXPECT_EQ(Number("sprite_add", {Str("no_such.png"), Num(1), Num(0), Num(0), Num(0), Num(0)}), -1);
    // The file exists and has the right extension, so the failure has to come from decoding its 12
    // bytes of text.
    ASSERT_TRUE(ImageTool_WriteFile(GetSavePrePend() + "text.png", "not an image", 12));
    EXPECT_EQ(Number("sprite_add", {Str("text.png"), Num(1), Num(0), Num(0), Num(0), Num(0)}), -1);
    EXPECT_EQ(Number("sprite_add", {Str(""), Num(1), Num(0), Num(0), Num(0), Num(0)}), -1);
    EXPECT_EQ(Sprite_Count(), before);
    // The next sprite takes the slot the failures gave back.
    const int32_t id = static_cast<int32_t>(
        Number("sprite_add", {Str(WriteImage("png").c_str()), Num(1), Num(0), Num(0), Num(0), Num(0)}));
    EXPECT_EQ(id, before);
}

TEST_F(SpriteResourceBuiltins, ReplaceKeepsTheSpritesNameAndIndex)
{
    const int32_t id = static_cast<int32_t>(
        Number("sprite_add", {Str(WriteImage("png").c_str()), Num(1), Num(0), Num(0), Num(0), Num(0)}));
    ASSERT_GE(id, 0);
    // Copied into a string, so the comparison after the replacement is by text and does not depend
    // on the old pointer.
    const std::string name = Sprite_GetName(id);
    // The three calls show the three results: -1 for a sprite that does not exist, 0 for a file
    // that cannot be loaded and 1 for success. The frame count then goes from 1 to 2, which shows
    // that the new image was taken.
    EXPECT_EQ(Number("sprite_replace", {Num(id + 5), Str("halves.png"), Num(2), Num(0), Num(0), Num(0), Num(0)}), -1);
    EXPECT_EQ(Number("sprite_replace", {Num(id), Str("gone.png"), Num(2), Num(0), Num(0), Num(0), Num(0)}), 0);
    EXPECT_EQ(Number("sprite_replace", {Num(id), Str("halves.png"), Num(2), Num(0), Num(0), Num(0), Num(0)}), 1);
    EXPECT_EQ(Number("sprite_get_number", {Num(id)}), 2);
    EXPECT_EQ(Sprite_GetName(id), name);
    EXPECT_EQ(Sprite_Find(name.c_str()), id);
}

TEST_F(SpriteResourceBuiltins, SurfaceToSpriteAndDeleteRoundTrip)
{
    const int32_t surface = GR_Surface_Create(8, 8, -1, kTextureFormatRGBA8);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(GR_Surface_SetTarget(0, surface));
    // The green is drawn into the surface itself, and the target is reset afterwards so that later
    // drawing goes to the test's own target.
    Graphics::Clear(kGreen, 1.0f, 0, CLEAR_COLOUR);
    GR_Surface_ResetTarget();
    // Later rounds read the same surface again, so they would fail if deleting a sprite made from
    // it harmed the surface.
    for (int round = 0; round < 3; ++round)
    {
        const int32_t id = static_cast<int32_t>(Number(
            "sprite_create_from_surface", {Num(surface), Num(0), Num(0), Num(8), Num(8), Num(0), Num(0), Num(0),
                                           Num(0)}));
        ASSERT_TRUE(Sprite_Exists(id));
        EXPECT_EQ(Number("sprite_get_width", {Num(id)}), 8);
        EXPECT_EQ(DrawnCentre(id, 0), kGreen);
        EXPECT_EQ(Number("sprite_delete", {Num(id)}), 1);
        EXPECT_EQ(Number("sprite_exists", {Num(id)}), 0);
    }
    GR_Surface_Free(surface, false);
    // A freed surface gives no sprite, not an empty one.
    const int32_t before = Sprite_Count();
    EXPECT_EQ(Number("sprite_create_from_surface",
                     {Num(surface), Num(0), Num(0), Num(8), Num(8), Num(0), Num(0), Num(0), Num(0)}),
              -1);
    EXPECT_EQ(Sprite_Count(), before);
}

// Each builtin that makes or changes a sprite from another thing fails with
// its failure result when that thing is missing, leaves no sprite or frame
// behind and says what was missing on the main console.
TEST_F(SpriteResourceBuiltins, MissingSourcesFailAndAreReported)
{
    CSprite* sprite = AddColourFrames();
    // The copy is the destination for the cases that change a sprite, and its frame count, noted
    // below, shows whether a failed call added a frame.
    const int32_t id = static_cast<int32_t>(Number("sprite_duplicate", {Num(sprite->index)}));
    ASSERT_GE(id, 0);
    const double frames = Number("sprite_get_number", {Num(id)});
    const int32_t surface = GR_Surface_Create(8, 8, -1, kTextureFormatRGBA8);
    ASSERT_GE(surface, 0);
    struct Case
    {
        const char* builtin;
        std::vector<TestValue> args;
        double result; // NaN: no result
        std::string report;
    };
    // NaN cannot clash with a real result such as -1, but it never equals itself, so the loop has
    // to test for it with isnan.
    const double none = std::nan("");
    // The second case uses a surface that exists but asks for a width of 0, so its report gives
    // the rectangle and not a missing surface.
    const std::vector<Case> cases = {
        {"sprite_create_from_surface",
         {Num(777), Num(0), Num(0), Num(8), Num(8), Num(0), Num(0), Num(0), Num(0)},
         -1,
         "sprite_create_from_surface() - surface 777 does not exist\n"},
        {"sprite_create_from_surface",
         {Num(surface), Num(0), Num(0), Num(0), Num(8), Num(0), Num(0), Num(0), Num(0)},
         -1,
         "sprite_create_from_surface() - cannot read 0 x 8 at (0, 0) of surface " + std::to_string(surface) + "\n"},
        {"sprite_add_from_surface",
         {Num(id), Num(777), Num(0), Num(0), Num(8), Num(8), Num(0), Num(0)},
         none,
         "sprite_add_from_surface() - surface 777 does not exist\n"},
        {"sprite_duplicate", {Num(99)}, -1, "sprite_duplicate() - sprite 99 does not exist\n"},
        {"sprite_set_alpha_from_sprite", {Num(id), Num(99)}, none,
         "sprite_set_alpha_from_sprite() - sprite 99 does not exist\n"},
        {"sprite_add", {Str("no_such.png"), Num(1), Num(0), Num(0), Num(0), Num(0)}, -1,
         "sprite_add() - cannot load a sprite from \"no_such.png\"\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.report);
        const int32_t before = Sprite_Count();
        // A new capture for each case keeps one report out of the next comparison, which is
        // against the whole text.
        ConsoleCapture main(g_pMainConsole);
        // Call is used instead of Number because turning the result into a real would hide whether
        // it was undefined.
        TestValue result = Call(c.builtin, c.args);
        if (std::isnan(c.result))
            EXPECT_EQ(RValue_GetKind(&result.v), VALUE_UNDEFINED);
        else
            EXPECT_EQ(RValue_ToReal(&result.v), c.result);
        EXPECT_EQ(main.Text(), c.report);
        EXPECT_EQ(Sprite_Count(), before);
        EXPECT_EQ(Number("sprite_get_number", {Num(id)}), frames);
    }
    GR_Surface_Free(surface, false);
}

TEST_F(SpriteResourceBuiltins, SavedFramesAndStripsDecodeToTheSpritesPixels)
{
    const int32_t id = static_cast<int32_t>(
        Number("sprite_add", {Str(WriteImage("png").c_str()), Num(2), Num(0), Num(0), Num(0), Num(0)}));
    ASSERT_GE(id, 0);
    Call("sprite_save", {Num(id), Num(1), Str("frame1.png")});
    Call("sprite_save_strip", {Num(id), Str("strip.png")});
    ImageScratchDir scratch;
    // The single frame is number 1, the blue half. In the strip, x 3 falls in the first frame, and
    // x 12 is column 12 - 8 = 4 of the second.
    for (const auto& [file, width, x, colour] :
         {std::tuple{"frame1.png", 8, 3, kBlue}, std::tuple{"strip.png", 16, 3, kRed},
          std::tuple{"strip.png", 16, 12, kBlue}})
    {
        const std::string pam = scratch.Path("out.pam");
        ASSERT_EQ(ImageTool_Run(std::string("pngtopam -alphapam '") + GetSavePrePend() + file + "' > '" + pam + "'"),
                  0);
        ImageToolPicture picture;
        ASSERT_TRUE(ImageTool_ReadNetpbm(pam, &picture));
        EXPECT_EQ(picture.width, width);
        const std::vector<uint8_t> rgba = ImageTool_ToRGBA8(picture);
        uint32_t p = 0;
        // The sample is taken from row 4: the index counts four full rows plus x, times four bytes
        // per pixel.
        std::memcpy(&p, &rgba[static_cast<size_t>(4 * picture.width + x) * 4], 4);
        EXPECT_EQ(p, colour) << file << " x " << x;
    }
}

TEST_F(SpriteResourceBuiltins, GameDataSpritesHaveNoBitmapsToSave)
{
    // These frames live on texture pages and the sprite holds no bitmaps of its own, so saving
    // reports a failure.
    CSprite* sprite = AddColourFrames();
    console.text.clear();
    Call("sprite_save", {Num(sprite->index), Num(0), Str("never.png")});
    EXPECT_NE(console.text.find("sprite_save() failed - no bitmap data available\n"), std::string::npos);
}

TEST_F(SpriteResourceBuiltins, NineSliceObjectsAttachDetachAndAreReused)
{
    CSprite* sprite = AddColourFrames();
    const double id = sprite->index;
    // The first call creates the settings object and attaches it to the sprite; the second finds
    // it there and returns the same one.
    TestValue first = Call("sprite_get_nineslice", {Num(id)});
    ASSERT_EQ(RValue_GetKind(&first.v), VALUE_OBJECT);
    EXPECT_EQ(first.v.pObj, sprite->nineSlice);
    TestValue second = Call("sprite_get_nineslice", {Num(id)});
    EXPECT_EQ(second.v.pObj, first.v.pObj);
    // Passing -1 detaches the object. The builtin returns -1 for attaching as well, so success
    // shows in the sprite's pointer and not in the result.
    EXPECT_EQ(Number("sprite_set_nineslice", {Num(id), Num(-1)}), -1);
    EXPECT_EQ(sprite->nineSlice, nullptr);
    TestValue fresh = Call("sprite_nineslice_create", {});
    EXPECT_EQ(Number("sprite_set_nineslice", {Num(id), fresh}), -1);
    EXPECT_EQ(sprite->nineSlice, fresh.v.pObj);
    EXPECT_EQ(ReportedError([&] { Call("sprite_set_nineslice", {Num(id)}); }),
              "Invalid number of arguments passed to sprite_set_nineslice() - should be 2 arguments");
}

TEST_F(SpriteResourceBuiltins, AssignAndMergeCheckTheirSpritesInOrder)
{
    CSprite* a = AddColourFrames();
    CSprite* b = AddColourFrames();
    b->kind = SPRITE_KIND_VECTOR;
    EXPECT_EQ(ReportedError([&] { Call("sprite_merge", {Num(a->index), Num(77)}); }),
              "Cannot merge to or from non-existing sprite");
    // The first argument is the destination and the second the source, so swapping the vector
    // sprite between them changes which one the message names.
    EXPECT_EQ(ReportedError([&] { Call("sprite_assign", {Num(a->index), Num(b->index)}); }),
              "sprite_assign: not supported for vector sprites - source sprite is a vector sprite");
    EXPECT_EQ(ReportedError([&] { Call("sprite_merge", {Num(b->index), Num(a->index)}); }),
              "sprite_merge: not supported for vector sprites - destination sprite is a vector sprite");
    EXPECT_EQ(ReportedError([&] { Call("sprite_duplicate", {Num(b->index)}); }),
              "sprite_duplicate: not supported for vector sprites");
}

} // namespace

namespace
{

TEST_F(SpriteResourceBuiltins, FlushAndPrefetchMoveFramePagesOffAndOntoTheGpuWithDebugLines)
{
    CSprite* sprite = AddColourFrames();
    const double id = sprite->index;
    const int page = sprite->GetFrameTexture(2).entry->tp;
    TextureRecord* texture = Texture_GetSlot(page)->texture;
    ClearTarget();
    // Drawing frame 2 and flushing the graphics queue brings its page onto the GPU, so the flush
    // below has something to remove.
    sprite->Draw(2, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    Graphics::Flush();
    // This ASSERT comes before the debug level is changed. From there to the restore the checks
    // are EXPECTs, which do not return early and so cannot leave the level altered.
    ASSERT_NE(texture->flags & TEX_RESIDENT, 0u);

    const int32_t level = g_TextureDebugLevel;
    g_TextureDebugLevel = 1; // pages in no group stay quiet
    console.text.clear();
    EXPECT_EQ(Number("sprite_flush", {Num(id)}), 0);
    EXPECT_EQ(texture->flags & TEX_RESIDENT, 0u);
    EXPECT_EQ(console.text, "");

    g_TextureDebugLevel = 2;
    EXPECT_EQ(Number("sprite_prefetch", {Num(id)}), 0);
    EXPECT_NE(texture->flags & TEX_RESIDENT, 0u);
    const std::string unpacked = "Texture unpacked - Group: None, Texture ID: " + std::to_string(page) +
                                 ", Width: 4, Height 4\n";
    EXPECT_NE(console.text.find(unpacked), std::string::npos) << console.text;
    console.text.clear();
    // Sprite 99 does not exist; it is reported, yet the call still returns 0 and the valid
    // sprite's page is flushed.
    EXPECT_EQ(Number("sprite_flush_multi", {objects.Array({Num(id), Num(99)})}), 0);
    EXPECT_EQ(texture->flags & TEX_RESIDENT, 0u);
    EXPECT_NE(console.text.find("Texture flushed - Group: None, Texture ID: " + std::to_string(page)),
              std::string::npos);
    EXPECT_NE(console.text.find("sprite_flush_multi: Sprite id 99 not found\n"), std::string::npos);
    g_TextureDebugLevel = level;
    // The frame is 4 x 4, so the pixel is read at (1, 1) instead of the default (4, 4), which lies
    // outside it.
    EXPECT_EQ(DrawnCentre(sprite->index, 2, 1), kBlue) << "loaded again on next use";
}

TEST_F(SpriteResourceBuiltins, SkeletonSpritesFetchAndFlushTheirAtlasPagesAndEndAMultiCall)
{
    CSprite* first = AddColourFrames();
    CSprite* stage = AddStage(); // its second atlas page has no texture
    CSprite* last = AddColourFrames();
    const int stagePage = stage->skeleton->GetPageTexture(0);
    TextureRecord* firstTexture = Texture_GetSlot(first->GetFrameTexture(0).entry->tp)->texture;
    TextureRecord* stageTexture = Texture_GetSlot(stagePage)->texture;
    TextureRecord* lastTexture = Texture_GetSlot(last->GetFrameTexture(0).entry->tp)->texture;
    const auto resident = [](const TextureRecord* t) { return (t->flags & TEX_RESIDENT) != 0; };
    // The builtins share this text and put their own name in front, so each check below adds only
    // the prefix.
    const std::string notValid =
        "spine sprite atlas texture not valid (sprite id " + std::to_string(stage->index) + ")\n";

    // Both frame sprites start off the GPU, so a resident page further down can only come from the
    // prefetch under test.
    EXPECT_EQ(Number("sprite_flush_multi", {objects.Array({Num(first->index), Num(last->index)})}), 0);
    console.text.clear();
    // The result is -1 because of the second page, but the first page has been fetched by then. A
    // failure therefore does not mean that nothing changed.
    EXPECT_EQ(Number("sprite_prefetch", {Num(stage->index)}), -1);
    EXPECT_TRUE(resident(stageTexture));
    EXPECT_EQ(console.text, "sprite_prefetch: " + notValid);
    console.text.clear();
    EXPECT_EQ(Number("sprite_flush", {Num(stage->index)}), -1);
    EXPECT_FALSE(resident(stageTexture));
    EXPECT_EQ(console.text, "sprite_flush: " + notValid);

    console.text.clear();
    EXPECT_EQ(
        Number("sprite_prefetch_multi", {objects.Array({Num(first->index), Num(stage->index), Num(last->index)})}), -1);
    // The order in the array matters: the sprite before the skeleton one is fetched, the one after
    // it is not reached.
    EXPECT_TRUE(resident(firstTexture));
    EXPECT_TRUE(resident(stageTexture));
    EXPECT_FALSE(resident(lastTexture)) << "the skeleton sprite ends the call";
    EXPECT_EQ(console.text, "sprite_prefetch_multi: " + notValid);
    console.text.clear();
    EXPECT_EQ(Number("sprite_flush_multi", {objects.Array({Num(stage->index), Num(first->index)})}), -1);
    EXPECT_FALSE(resident(stageTexture));
    // With the skeleton sprite first, the call ends before the other sprite, whose page stays
    // resident from the prefetch above.
    EXPECT_TRUE(resident(firstTexture));
    EXPECT_EQ(console.text, "sprite_flush_multi: " + notValid);

    // The sprite keeps its skeleton kind but loses the skeleton, which gives a message of its own
    // instead of the one about atlas textures.
    stage->skeleton.reset();
    console.text.clear();
    EXPECT_EQ(Number("sprite_flush", {Num(stage->index)}), -1);
    EXPECT_EQ(console.text,
              "sprite_flush: spine sprite does not have skeleton (sprite id " + std::to_string(stage->index) + ")\n");
}

TEST_F(SpriteResourceBuiltins, BoxesAreKeptOnlyInTheManualModeAndShapeOneIsARectangle)
{
    CSprite* sprite = AddColourFrames();
    const double id = sprite->index;
    // Noted before the first call, since the box must come out of mode 0 unchanged.
    const float right = sprite->bboxRight;
    Call("sprite_set_bbox", {Num(id), Num(1), Num(1), Num(2), Num(2)});
    EXPECT_EQ(sprite->bboxRight, right) << "mode 0 keeps its automatic box";
    // Mode 2 is the manual one, so the same box that was ignored a moment ago is now stored.
    Call("sprite_set_bbox_mode", {Num(id), Num(2)});
    Call("sprite_set_bbox", {Num(id), Num(1), Num(1), Num(2), Num(2)});
    EXPECT_EQ(sprite->bboxLeft, 1);
    EXPECT_EQ(sprite->bboxRight, 2);
    // Set by hand beforehand, so that the 0 checked below must have been written by the call.
    sprite->precise = 1;
    Call("sprite_collision_mask", {Num(id), Num(0), Num(1), Num(0), Num(0), Num(0), Num(0), Num(1), Num(0)});
    EXPECT_EQ(sprite->precise, 0) << "shape 1 is a rectangle";
}

} // namespace

// The listing sample game run by the runner in the test process on the
// offscreen driver, frame by frame: its instances draw their placeholder
// sprites at their positions, and the hero moves with arrow keys given
// through the test interface's scripted input. Small listing games of its
// own show how the game's display flags filter scaled sprites.
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "host/window/HostKeys.h"
#include "host/window/HostMessages.h"
#include "base/options/RunnerSettings.h"
#include "world/rooms/Run_Command_Room.h"
#include "runtime/registry/Run_NewRoom.h"
#include "base/test/TestHooks.h"
#include "runner/run/TestGame.h"
#include "runner/run/TestInput.h"
#include "runner/run/TestScript.h"
#include "runner/process/ProcessEntry.h"
#include "base/support/ProcessState.h"
#include "base/memory/MemoryManager.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/bytecode/BytecodeSampleGame.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSampleCaptureFrame = 2;
constexpr int32_t kHeroObject = 0;

// A key pressed or released just before a frame's step.
struct KeyEvent
{
    int frame;
    bool down;
    int32_t key;
};

struct SampleRun
{
    int exitCode = -1;
    std::string positions;         // the hero's "frame id object x=X y=Y" after each frame
    std::vector<uint32_t> surface; // the application surface after the capture frame
};

RunnerTurnSteps s_real;
int s_frame = 0;
std::vector<KeyEvent> s_keys;
TestInput* s_input = nullptr;
int s_captureFrame = kSampleCaptureFrame;
bool s_endAtCapture = false;
SampleRun* s_run = nullptr;

// Delivers the frame's keys, runs the real frame, then records the hero's
// position and, at the capture frame, the drawn picture.
int FrameWithKeys()
{
    ++s_frame;
    for (const KeyEvent& key : s_keys) {
        if (key.frame == s_frame) {
            EXPECT_TRUE(s_input->Key(key.key, key.down));
        }
    }
    const int wait = s_real.frame();
    s_run->positions += TestHooks_DumpVariables(s_frame, {kHeroObject}, {"x", "y"});
    if (s_frame == s_captureFrame) {
        if (uint8_t* pixels = GR_Surface_Read(GR_Surface_GetTextureRecord(GR_Surface_GetApplicationSurface()), 0, 0,
                                              kWidth, kHeight)) {
            s_run->surface.resize(static_cast<size_t>(kWidth) * kHeight);
            std::memcpy(s_run->surface.data(), pixels, s_run->surface.size() * 4);
            MemoryManager::Free(pixels);
        }
        // Games that do not end themselves end once the picture is taken.
        if (s_endAtCapture)
            g_RunnerProcess.running = 0;
    }
    return wait;
}

// Runs the game until it ends, or, with endAtCapture, until its picture is
// taken after captureFrame.
SampleRun RunGame(const ListingGame& listing, const std::vector<KeyEvent>& keys, int captureFrame, bool endAtCapture)
{
    ScopedTempDir work;
    const std::string game = work / "listing.win";
    EXPECT_EQ(Bytecode_WriteGame(listing, game), "");
    g_RunnerSettings = RunnerSettings{};
    g_RunnerProcess = RunnerProcess{};
    // The game's game_end stays pending in the process: cleared before and
    // after the run so that no run here or in another test starts ended.
    g_NewRoom = ROOM_CHANGE_NONE;
    RunnerProcess_SetMainThread();
    g_RunnerProcess.commandLine = "brawlmark -game \"" + game + "\"";
    s_real = Runner_DefaultSteps();
    RunnerTurnSteps steps = s_real;
    steps.frame = FrameWithKeys;
    SampleRun run;
    TestInput input;
    s_run = &run;
    s_input = &input;
    s_frame = 0;
    s_keys = keys;
    s_captureFrame = captureFrame;
    s_endAtCapture = endAtCapture;
    run.exitCode = Runner_RunTurns(steps);
    // Keys still held go up, so that the window layer holds none for the
    // next run.
    input.ReleaseAll();
    s_input = nullptr;
    g_NewRoom = ROOM_CHANGE_NONE;
    Command_ResetGameEndCode();
    s_run = nullptr;
    return run;
}

SampleRun RunSample(const std::vector<KeyEvent>& keys)
{
    return RunGame(Bytecode_SampleGame(), keys, kSampleCaptureFrame, false);
}

uint32_t At(const SampleRun& run, int x, int y)
{
    return run.surface[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
}

// The sprite's 16 x 16 box with its top left at (x, y): its border and fill
// inside, the room's colour just outside on both diagonals.
void ExpectSpriteAt(const SampleRun& run, const ListingSprite& sprite, int x, int y)
{
    const uint32_t background = At(run, kWidth - 1, kHeight - 1);
    EXPECT_EQ(At(run, x, y), Bytecode_SpritePixel(sprite, 0, 0)) << sprite.name << " at " << x << "," << y;
    EXPECT_EQ(At(run, x + 8, y + 8), Bytecode_SpritePixel(sprite, 8, 8)) << sprite.name;
    EXPECT_EQ(At(run, x + 15, y + 15), Bytecode_SpritePixel(sprite, 15, 15)) << sprite.name;
    EXPECT_EQ(At(run, x - 1, y - 1), background) << sprite.name;
    EXPECT_EQ(At(run, x + 16, y + 16), background) << sprite.name;
}

TEST(ListingGameRun, InstancesDrawTheirSpritesAtTheirPositions)
{
    const ListingGame game = Bytecode_SampleGame();
    ASSERT_EQ(game.sprites.size(), 2u);
    const SampleRun run = RunSample({});
    EXPECT_EQ(run.exitCode, 3);
    ASSERT_EQ(run.surface.size(), static_cast<size_t>(kWidth) * kHeight);
    EXPECT_NE(At(run, kWidth - 1, kHeight - 1), Bytecode_SpritePixel(game.sprites[0], 8, 8));
    for (const ListingInstance& instance : game.instances) {
        const int32_t sprite = game.objects[static_cast<size_t>(instance.object)].sprite;
        ASSERT_GE(sprite, 0);
        ExpectSpriteAt(run, game.sprites[static_cast<size_t>(sprite)], instance.x, instance.y);
    }
    // Without keys the hero stays where the room put it.
    EXPECT_NE(run.positions.find("2 100001 0 x=32 y=32\n"), std::string::npos) << run.positions;
}

TEST(ListingGameRun, TheHeroMovesWithTheArrowKeys)
{
    // The first step's input update starts the key record afresh: keys come
    // from the second frame on. Right and down together, then right let go
    // and left pressed while down is still held.
    const SampleRun run = RunSample({{2, true, HostVk::Right},
                                     {2, true, HostVk::Down},
                                     {3, false, HostVk::Right},
                                     {3, true, HostVk::Left}});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.positions, "1 100001 0 x=32 y=32\n"
                             "2 100001 0 x=36 y=36\n"
                             "3 100001 0 x=32 y=40\n");
    ASSERT_EQ(run.surface.size(), static_cast<size_t>(kWidth) * kHeight);
    ExpectSpriteAt(run, Bytecode_SampleGame().sprites[0], 36, 36);
}
// The sample game ends itself in its third step: a script stops there, and a
// game started again afterwards runs from its start.
TEST(ListingGameRun, AScriptStopsWhenTheGameEndsAndTheNextRunStartsAfresh)
{
    ScopedTempDir work;
    const std::string file = work / "listing.win";
    ASSERT_EQ(Bytecode_WriteGame(Bytecode_SampleGame(), file), "");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        TestGame game;
        ASSERT_TRUE(game.Start(file, 0));
        std::string output, error;
        EXPECT_TRUE(TestScript_Run(game, "step 10\nget global room\n", output, error)) << error;
        EXPECT_EQ(output, "ended 3\n");
        EXPECT_EQ(game.Frame(), 3);
        EXPECT_FALSE(game.Running());
        EXPECT_EQ(game.StopReason(), "game ended");
    }
}

// A game that stops without an error says why: a quit message (the window
// closed, or SIGTERM, which the display layer turns into one) is told apart
// from the game's own end, so that a run stopped from outside is not taken
// for a fault of the game.
TEST(ListingGameRun, AGameStoppedByAQuitRequestSaysSo)
{
    ScopedTempDir work;
    const std::string file = work / "listing.win";
    ASSERT_EQ(Bytecode_WriteGame(Bytecode_SampleGame(), file), "");
    const struct
    {
        const char* what;
        void (*stop)();
    } cases[] = {{"the window's quit", [] { HostMessage_PostQuit(); }},
                 {"SIGTERM", [] {
                      struct sigaction current{};
                      ASSERT_EQ(sigaction(SIGTERM, nullptr, &current), 0);
                      ASSERT_NE(current.sa_handler, SIG_DFL) << "the signal would end the test process";
                      std::raise(SIGTERM);
                  }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game;
        ASSERT_TRUE(game.Start(file, 0));
        ASSERT_TRUE(game.Step());
        EXPECT_EQ(game.StopReason(), "");
        c.stop();
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_FALSE(game.Step());
        EXPECT_EQ(game.Frame(), 2);
        EXPECT_EQ(game.StopReason(), "quit requested");
    }
}

// One 16 x 16 sprite drawn twice as wide at (kScaledX, kScaledY), with the
// game's display flags.
ListingGame ScaledSpriteGame(uint32_t displayFlags)
{
    ListingGame game;
    game.name = "ScaledSprite";
    game.displayFlags = displayFlags;
    game.sprites = {{"spr_box", 16, 16, 0xFF40C040u}};
    game.objects = {{"o_box", {{0, 0, R"(
    push.d 2
    conv.d.v
    pop.v.v $image_xscale$ #-1
)"}}, 0}};
    game.instances = {{0, 100, 60}};
    return game;
}

TEST(ListingGameRun, DisplayFlagsDecideWhetherScaledSpritesAreFilteredFromTheFirstFrames)
{
    constexpr int x = 100;
    constexpr int y = 60 + 8; // a row through the middle of the box
    constexpr uint32_t kInterpolate = 0x8;
    const ListingSprite box = ScaledSpriteGame(0).sprites[0];
    const uint32_t border = Bytecode_SpritePixel(box, 0, 8);
    const uint32_t fill = Bytecode_SpritePixel(box, 8, 8);
    for (const uint32_t flags : {0u, kInterpolate}) {
        SCOPED_TRACE(flags != 0 ? "interpolated" : "not interpolated");
        const SampleRun run = RunGame(ScaledSpriteGame(flags), {}, 1, true);
        ASSERT_EQ(run.surface.size(), static_cast<size_t>(kWidth) * kHeight);
        const uint32_t background = At(run, kWidth - 1, kHeight - 1);
        // The border column is two pixels wide; the box ends at x + 31.
        const uint32_t expected[] = {background, border, border, fill, fill, border, border, background};
        const int columns[] = {x - 1, x, x + 1, x + 2, x + 29, x + 30, x + 31, x + 32};
        int blended = 0;
        for (size_t i = 0; i < std::size(columns); ++i) {
            const uint32_t seen = At(run, columns[i], y);
            if (flags == 0) {
                EXPECT_EQ(seen, expected[i]) << "column " << columns[i];
            } else if (seen != expected[i]) {
                ++blended;
            }
        }
        // Linear filtering mixes neighbouring texels at the edges of the border.
        if (flags != 0) {
            EXPECT_GT(blended, 0);
        }
    }
}

// Sprites wider together than a texture page the runner takes go on a second
// page, from which the one after the page's edge still draws.
TEST(ListingGameRun, SpritesBeyondOneTexturePageDrawFromTheNextPage)
{
    ListingGame game;
    game.name = "TwoPages";
    game.sprites = {{"spr_wide", 16380, 8, 0xFF00FF00u}, {"spr_box", 16, 16, 0xFF2040E0u}};
    game.objects = {{"o_box", {}, 1}};
    game.instances = {{0, 100, 60}};
    const SampleRun run = RunGame(game, {}, 1, true);
    ASSERT_EQ(run.surface.size(), static_cast<size_t>(kWidth) * kHeight);
    ExpectSpriteAt(run, game.sprites[1], 100, 60);
}
} // namespace

// The listing sample game run by the runner in the test process on the
// offscreen driver, frame by frame: its instances draw their placeholder
// sprites at their positions, and the hero moves with arrow keys given
// through the test interface's scripted input.
#include "graphics/d3d11/SurfaceReadBack.h"
#include "graphics/d3d11/SurfaceTable.h"
#include "host/window/HostKeys.h"
#include "runner/Forgeloom/RunnerSettings.h"
#include "runner/Run/Run_Command_Room.h"
#include "runner/Run/Run_NewRoom.h"
#include "runner/Run/TestHooks.h"
#include "runner/Run/TestGame.h"
#include "runner/Run/TestInput.h"
#include "runner/Run/TestScript.h"
#include "runner/Win32/ForgeloomM/ProcessEntry.h"
#include "runner/Win32/ForgeloomM/ProcessState.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/bytecode/BytecodeSampleGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kCaptureFrame = 2;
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
    std::vector<uint32_t> surface; // the application surface after kCaptureFrame
};

RunnerTurnSteps s_real;
int s_frame = 0;
std::vector<KeyEvent> s_keys;
TestInput* s_input = nullptr;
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
    if (s_frame == kCaptureFrame) {
        if (uint8_t* pixels = GR_Surface_Read(GR_Surface_GetTextureRecord(GR_Surface_GetApplicationSurface()), 0, 0,
                                              kWidth, kHeight)) {
            s_run->surface.resize(static_cast<size_t>(kWidth) * kHeight);
            std::memcpy(s_run->surface.data(), pixels, s_run->surface.size() * 4);
            MemoryManager::Free(pixels);
        }
    }
    return wait;
}

SampleRun RunSample(const std::vector<KeyEvent>& keys)
{
    ScopedTempDir work;
    const std::string game = work / "listing.win";
    EXPECT_EQ(Bytecode_WriteGame(Bytecode_SampleGame(), game), "");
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
    }
}
} // namespace

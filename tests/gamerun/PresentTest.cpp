// What the running game presents, read back from the window's back buffer:
// the room colour of its frames, a window size request taking effect on the
// tenth frame, and the splash picture until the first room frame.
#include "base/memory/MemoryManager.h"
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/test/TestHooks.h"
#include "base/window/MainWindowState.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Graphics_Startup.h"
#include "graphics/backend/Textures.h"
#include "graphics/textures/ImagePNGWrite.h"
#include "host/window/HostWindow.h"
#include "runner/startup/Startup.h"
#include "runner/process/Splash.h"
#include "runner/run/Run_Frame.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_Table.h"

#include "tests/gamerun/ProbeGame.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GpuTestDevice.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kGameWidth = 640; // the probe header's window size
constexpr int kGameHeight = 480;
constexpr const char* kSplashChild = "BM_SPLASH_CHILD";

struct Rgb
{
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

constexpr Rgb kRoomRgb{0xCC, 0x66, 0x33}; // kProbeRoomColour is 0xBBGGRR
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kSplashRgb{0x20, 0xA0, 0x40};

// The room's background colour, cleared over the frame as the room's
// drawing would.
void ClearToRoomColour()
{
    const CRoom* room = Room_Data(Room_CurrentIndex());
    GR_Draw_Clear(0xFF000000u | room->m_colour);
}

class GamePresent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_RunnerSettings.gameFile = ProbeGame_Write(dir.Path().string());
        ASSERT_FALSE(g_RunnerSettings.gameFile.empty());
        g_ProbeFrame = 0;
        g_ProbeDraw = ClearToRoomColour;
        // A turn starts with the game not yet running, whatever ran before.
        g_RunnerProcess.running = 0;
        ASSERT_TRUE(InitRunner());
        Runner_Startup();
        ASSERT_EQ(g_RunnerProcess.running, 1) << "the game did not start";
        TestHooks_SetUnpacedFrames(true);
    }

    void TearDown() override
    {
        TestHooks_SetUnpacedFrames(false);
        g_ProbeDraw = nullptr;
        Runner_Shutdown();
        Runner_FreeAll();
    }

    void RunFrames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i, ++g_ProbeFrame)
            Run_PacedFrame();
    }

    // The back buffer as last presented: rows top first, bytes B, G, R, A.
    static std::vector<uint8_t> Presented()
    {
        GpuTestDevice reader{nullptr, g_GraphicsDisplay.device, g_GraphicsDisplay.context};
        return reader.ReadBack(g_GraphicsDisplay.backBuffer);
    }

    static Rgb At(const std::vector<uint8_t>& bgra, int x, int y)
    {
        const uint8_t* p = &bgra[static_cast<size_t>(y * g_GraphicsDisplay.backBufferWidth + x) * 4];
        return Rgb{p[2], p[1], p[0]};
    }

    // Every corner and the centre.
    static void ExpectFilled(const std::vector<uint8_t>& frame, int width, int height, Rgb colour)
    {
        ASSERT_EQ(frame.size(), static_cast<size_t>(width * height * 4));
        for (const auto& [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1},
                                   {width / 2, height / 2}})
            EXPECT_EQ(At(frame, x, y), colour) << x << ", " << y;
    }

    ScopedTempDir dir;
};

TEST_F(GamePresent, RunningFramesPresentTheRoomColour)
{
    RunFrames(3);
    EXPECT_EQ(g_GraphicsDisplay.backBufferWidth, kGameWidth);
    EXPECT_EQ(g_GraphicsDisplay.backBufferHeight, kGameHeight);
    ExpectFilled(Presented(), kGameWidth, kGameHeight, kRoomRgb);
}

TEST_F(GamePresent, WithDrawEventsOffFramesAreNotPresented)
{
    RunFrames(3);
    // Drawn, this colour would be presented.
    Run_CurrentRoom->m_colour = 0x00FF00;
    g_DrawSwitches.drawEvents = false;
    RunFrames(2);
    g_DrawSwitches.drawEvents = true;
    ExpectFilled(Presented(), kGameWidth, kGameHeight, kRoomRgb);
}

TEST_F(GamePresent, AWindowSizeRequestTakesEffectOnTheTenthFrameAndLeavesNoTargetOfTheOldSize)
{
    RunFrames(1);
    // As window_set_size (320, 200) asks.
    g_MainWindow.pendingResize = PendingResize{10, 320, 200};
    for (int frame = 1; frame <= 9; ++frame)
    {
        RunFrames(1);
        int w = 0, h = 0;
        HostWindow_GetClientSize(g_MainWindow.handle, &w, &h);
        EXPECT_EQ(w, 320) << "frame " << frame;
        EXPECT_EQ(h, 200);
        EXPECT_EQ(g_GraphicsDisplay.backBufferWidth, kGameWidth) << "frame " << frame;
        EXPECT_EQ(g_GraphicsDisplay.screenTexture->width, kGameWidth);
    }
    RunFrames(1);
    const GraphicsDisplay& d = g_GraphicsDisplay;
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 0);
    EXPECT_EQ(g_MainWindow.pendingResize.width, -1);
    EXPECT_EQ(d.backBufferWidth, 320);
    EXPECT_EQ(d.backBufferHeight, 200);
    EXPECT_EQ(d.backBuffer->desc.width, 320u);
    EXPECT_EQ(d.backBuffer->desc.height, 200u);
    ASSERT_NE(d.screenTexture, nullptr);
    EXPECT_EQ(d.screenTexture->width, 320);
    EXPECT_EQ(d.screenTexture->height, 200);
    ASSERT_NE(d.screenTexture->part, nullptr);
    EXPECT_EQ(d.screenTexture->part->desc.width, 320u);
    EXPECT_EQ(d.displayWidth, 320);
    EXPECT_EQ(d.displayHeight, 200);
    // On the offscreen driver the picture of the swap that follows a resize
    // does not read back; the next frame's does.
    RunFrames(1);
    ExpectFilled(Presented(), 320, 200, kRoomRgb);
}

// Runs in a copy of this program placed beside a "splash.png".
void CheckSplashInChild()
{
    ScopedTempDir dir;
    g_RunnerSettings.gameFile = ProbeGame_Write(dir.Path().string());
    ASSERT_TRUE(InitRunner());
    Runner_Startup();
    ASSERT_EQ(g_RunnerProcess.running, 1);
    EXPECT_EQ(Splash_FrameCount(), 5);
    // A square picture on a 4:3 back buffer: bars of 80 pixels at the sides.
    GpuTestDevice reader{nullptr, g_GraphicsDisplay.device, g_GraphicsDisplay.context};
    const std::vector<uint8_t> splash = reader.ReadBack(g_GraphicsDisplay.backBuffer);
    ASSERT_EQ(splash.size(), static_cast<size_t>(kGameWidth * kGameHeight * 4));
    auto at = [&](const std::vector<uint8_t>& bgra, int x, int y) {
        const uint8_t* p = &bgra[static_cast<size_t>(y * kGameWidth + x) * 4];
        return Rgb{p[2], p[1], p[0]};
    };
    EXPECT_EQ(at(splash, 320, 240), kSplashRgb);
    EXPECT_EQ(at(splash, 82, 2), kSplashRgb);
    EXPECT_EQ(at(splash, 557, 477), kSplashRgb);
    EXPECT_EQ(at(splash, 77, 240), kBlack);
    EXPECT_EQ(at(splash, 562, 240), kBlack);

    g_ProbeDraw = ClearToRoomColour;
    TestHooks_SetUnpacedFrames(true);
    Run_PacedFrame();
    TestHooks_SetUnpacedFrames(false);
    EXPECT_EQ(at(reader.ReadBack(g_GraphicsDisplay.backBuffer), 320, 240), kRoomRgb);
    g_ProbeDraw = nullptr;
    Runner_Shutdown();
    Runner_FreeAll();
}

TEST(GamePresentSplash, TheSplashBesideTheProgramIsPresentedUntilTheFirstRoomFrame)
{
    if (std::getenv(kSplashChild) != nullptr)
    {
        CheckSplashInChild();
        return;
    }
    // The splash is looked for in the program's folder: a link to this
    // program in a fresh folder, with the picture beside it.
    ScopedTempDir dir;
    const std::filesystem::path program = dir.Path() / "tests_gamerun";
    std::error_code linkError;
    std::filesystem::create_hard_link(std::filesystem::read_symlink("/proc/self/exe"), program, linkError);
    if (linkError)
        std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), program);

    std::vector<uint8_t> pixels(32 * 32 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = kSplashRgb.r;
        pixels[i + 1] = kSplashRgb.g;
        pixels[i + 2] = kSplashRgb.b;
        pixels[i + 3] = 0xFF;
    }
    uint64_t size = 0;
    uint8_t* png = PNG_Encode(pixels.data(), 32, 32, &size);
    ASSERT_NE(png, nullptr);
    std::ofstream(dir / "splash.png", std::ios::binary).write(reinterpret_cast<const char*>(png),
                                                              static_cast<std::streamsize>(size));
    MemoryManager::Free(png);

    const ChildProcess child = SpawnChild(
        {program.string(), "--gtest_filter=GamePresentSplash.TheSplashBesideTheProgramIsPresentedUntilTheFirstRoomFrame"},
        dir.Path().string(), {{kSplashChild, "1"}});
    std::string seen;
    EXPECT_EQ(WaitForExit(child, seen), 0) << seen;
    EXPECT_NE(seen.find("[  PASSED  ] 1 test"), std::string::npos) << seen;
}

} // namespace

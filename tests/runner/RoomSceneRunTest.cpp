// The runner started on the writer's room scene, frames run by the real
// frame loop in an offscreen window: the application surface, read back
// and saved as a PNG, holds the room as drawn.
#include "base/memory/MemoryManager.h"
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/textures/ImagePNGWrite.h"
#include "host/window/HostWindow.h"
#include "platform/window/MainWindow.h"
#include "runner/process/ProcessEntry.h"
#include "tests/support/ImageTools.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/gamedata/GameDataSamples.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kSize = 64;

RunnerTurnSteps s_real;
int s_frames = 0;
std::vector<uint32_t> s_surface;

// After a few real frames, keeps the application surface and ends the game.
int FrameThenCapture()
{
    const int wait = s_real.frame();
    if (++s_frames == 3) {
        if (uint8_t* pixels = GR_Surface_Read(GR_Surface_GetTextureRecord(GR_Surface_GetApplicationSurface()), 0, 0,
                                              kSize, kSize)) {
            s_surface.resize(kSize * kSize);
            std::memcpy(s_surface.data(), pixels, s_surface.size() * 4);
            MemoryManager::Free(pixels);
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    return wait;
}

uint32_t At(int x, int y)
{
    return s_surface[static_cast<size_t>(y * kSize + x)];
}

TEST(RoomSceneRun, TheRunnerDrawsTheRoomIntoTheApplicationSurface)
{
    ScopedTempDir work;
    const std::string game = work / "scene.win";
    ASSERT_TRUE(gamedata::SampleRoomScene().WriteFile(game));
    g_RunnerSettings = RunnerSettings{};
    g_RunnerProcess = RunnerProcess{};
    RunnerProcess_SetMainThread();
    g_RunnerProcess.commandLine = "brawlmark -game \"" + game + "\"";
    s_real = Runner_DefaultSteps();
    RunnerTurnSteps steps = s_real;
    steps.frame = FrameThenCapture;
    s_frames = 0;
    s_surface.clear();

    EXPECT_EQ(Runner_RunTurns(steps), 0);

    ASSERT_EQ(s_surface.size(), static_cast<size_t>(kSize * kSize));
    uint64_t pngSize = 0;
    uint8_t* png = PNG_Encode(reinterpret_cast<const uint8_t*>(s_surface.data()), kSize, kSize, &pngSize);
    ASSERT_NE(png, nullptr);
    EXPECT_TRUE(ImageTool_WriteFile(work / "surface.png", png, pngSize));
    MemoryManager::Free(png);

    EXPECT_EQ(At(60, 2), 0xFF404040u); // the tiled background
    EXPECT_EQ(At(1, 17), 0xFF0000FFu);  // plain tile: red corner
    EXPECT_EQ(At(9, 17), 0xFF00FF00u);  // mirrored: green
    EXPECT_EQ(At(17, 17), 0xFFFF0000u); // flipped: blue
    EXPECT_EQ(At(25, 17), 0xFFFF0000u); // turned: blue
    EXPECT_EQ(At(33, 17), 0xFF00FFFFu); // mirrored and turned: yellow
    EXPECT_EQ(At(45, 45), 0xFF0000FFu); // the nearer instance over the farther
    EXPECT_EQ(At(50, 50), 0xFFFFFFFFu);
}
} // namespace

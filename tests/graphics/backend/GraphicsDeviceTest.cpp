// The device on a real (offscreen) window: start-up, frames drawn into the
// screen texture and presented to the back buffer, device recovery, and
// display resets between windowed and fullscreen. Pixels are read back.
#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "base/window/MainWindowState.h"
#include "graphics/backend/DisplaySettings.h"
#include "graphics/backend/GraphicsDevice.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/GraphicsFrame.h"
#include "graphics/backend/GraphicsQueries.h"
#include "graphics/backend/Graphics_Startup.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/textures/TexturePages.h"
#include "host/gpu/GpuContext.h"
#include "host/window/HostWindow.h"
#include "platform/window/WindowResize.h"
#include "runtime/code/RValue.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GpuTestDevice.h"
#include "tests/support/SampleGameFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Like kRedVertex it has red in the low byte, so Graphics_ReadPixel gives this same number back.
constexpr uint32_t kClearArgb = 0xFF3366CCu; // red 0xCC, green 0x66, blue 0x33
constexpr uint32_t kRedVertex = 0xFF0000FFu; // packed 0xAABBGGRR

// A colour by channel without alpha, so pixels read in blue-first and red-first order compare
// alike.
struct Rgb
{
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Lets gtest print a mismatch as numbers; without the int conversions the bytes would be written
// as characters.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

// The same two colours as the packed constants above, split by channel; a change to one form has
// to be made in the other.
constexpr Rgb kClearRgb{0xCC, 0x66, 0x33};
constexpr Rgb kRed{0xFF, 0x00, 0x00};

// Three floats and a packed colour make 16 bytes, the stride passed to AllocVerts. A new field
// would break that match.
struct Vertex16
{
    float x, y, z;
    uint32_t colour;
};

// Owns the window and leaves the device to each test, which calls Start with its own size and
// flags. That lets a test look at the state before the device exists.
class GraphicsDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Window builtins run by earlier tests leave requests for the next
        // display reset (such as keeping the window's place) behind.
        ForgetDisplayState();
        ASSERT_TRUE(HostVideo_Init());
        window = HostWindow_Create("device test", 0, 0, kWidth, kHeight, HostWindowStyle{}, nullptr);
        ASSERT_NE(window, nullptr);
    }

    // The device goes before the window it presents to, and the globals are cleared last. This
    // also runs after a test that has already shut the graphics down, so Graphics_Shutdown must
    // bear a second call.
    void TearDown() override
    {
        Graphics_Shutdown();
        HostWindow_Destroy(window);
        ForgetDisplayState();
    }

    // Overwrites the global state with defaults. The device pointers in it are lost by this, so
    // the fixture calls it only before start-up and after shutdown.
    static void ForgetDisplayState()
    {
        g_GraphicsDisplay = GraphicsDisplay{};
        g_DisplaySettings = DisplaySettings{};
        g_MainWindow.pendingResize = PendingResize{};
    }

    // Starts the graphics on the fixture's window; width and height are the game's size and may
    // differ from the window's. The debug console is captured during start-up only and its text
    // kept in startLog.
    bool Start(int width, int height, uint32_t flags)
    {
        ConsoleCapture capture(g_pDebugConsole);
        const bool started = Graphics_Init(window, width, height, flags);
        startLog = capture.Text();
        return started;
    }

    // One frame: cleared, with a red 8 x 8 square at the top left.
    void DrawFrame()
    {
        // An ASSERT leaves only this helper, not the test that called it, so after a failed start
        // of the frame the test goes on to its own checks.
        ASSERT_TRUE(Graphics::StartFrame());
        DrawClearedWithSquare();
        ASSERT_TRUE(Graphics::EndFrame(true));
    }

    static void DrawClearedWithSquare()
    {
        GR_Draw_Clear(kClearArgb);
        // Six vertices of 16 bytes, without a texture. They are filled in at once, because the
        // batch draws from this memory when it is flushed.
        auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, nullptr, 16, 6));
        // Two triangles sharing the diagonal from (8, 0) to (0, 8). They cover pixels 0 to 7 each
        // way, so (7, 7) is red and (8, 8) keeps the clear colour.
        const float corners[6][2] = {{0, 0}, {8, 0}, {0, 8}, {8, 0}, {8, 8}, {0, 8}};
        for (int i = 0; i < 6; ++i)
            v[i] = {corners[i][0], corners[i][1], 0.0f, kRedVertex};
    }

    // The presented back buffer (rows top first, bytes blue, green, red, alpha).
    std::vector<uint8_t> Presented()
    {
        // Wraps the running device and context without opening one of its own, since the back
        // buffer can be read only through the device that made it.
        GpuTestDevice reader{nullptr, g_GraphicsDisplay.device, g_GraphicsDisplay.context};
        return reader.ReadBack(g_GraphicsDisplay.backBuffer);
    }

    // Swaps the blue-first bytes into red, green, blue. Width is the picture's own row length: at
    // width 64, pixel (7, 7) starts at byte (7 * 64 + 7) * 4 = 1820. Positions are not checked.
    static Rgb At(const std::vector<uint8_t>& bgra, int width, int x, int y)
    {
        const uint8_t* p = &bgra[static_cast<size_t>(y * width + x) * 4];
        return Rgb{p[2], p[1], p[0]};
    }

    HostWindow* window = nullptr;
    std::string startLog;
};

TEST_F(GraphicsDevice, StartsOnTheWindowAndTellsWhichDriverItUses)
{
    // A game larger than the window draws over the window's client area.
    ASSERT_TRUE(Start(kWidth * 2, kHeight - 8, DISPLAY_START_VSYNC));
    // A reference, so the checks see the state as it is at that moment, also after a reset in the
    // tests that do the same.
    const GraphicsDisplay& d = g_GraphicsDisplay;
    EXPECT_EQ(d.deviceReady, 1);
    EXPECT_FALSE(d.adapter.description.empty());
    // Either driver passes, as long as the line logged agrees with the adapter recorded.
    EXPECT_NE(startLog.find(d.adapter.software ? "DirectX11: Using warp device\n" : "DirectX11: Using hardware device\n"),
              std::string::npos)
        << startLog;
    // The asked width of 128 is cut to the window's 64, while the height of 40 fits and is kept.
    EXPECT_EQ(d.displayWidth, kWidth);
    EXPECT_EQ(d.displayHeight, kHeight - 8);
    EXPECT_EQ(d.backBufferWidth, kWidth);
    EXPECT_EQ(d.backBufferHeight, kHeight - 8);
    ASSERT_NE(d.screenTexture, nullptr);
    EXPECT_EQ(d.screenTexture->width, d.windowWidth);
    EXPECT_EQ(d.screenTexture->height, d.windowHeight);
    EXPECT_EQ(g_DisplaySettings.vsync, 1);
    EXPECT_EQ(g_MainWindow.pendingResize.width, -1) << "the swap chain took the pending size";
}

TEST_F(GraphicsDevice, ThePresentedFrameIsWhatTheFrameDrewTheRightWayUp)
{
    ASSERT_TRUE(Start(kWidth, kHeight, 0));
    DrawFrame();
    const std::vector<uint8_t> frame = Presented();
    ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth * kHeight * 4));
    // The square's first and last pixels are red and the next one on the diagonal is not. An
    // upside-down picture would have the square in rows 40 to 47 and fail here.
    EXPECT_EQ(At(frame, kWidth, 0, 0), kRed);
    EXPECT_EQ(At(frame, kWidth, 7, 7), kRed);
    EXPECT_EQ(At(frame, kWidth, 8, 8), kClearRgb);
    EXPECT_EQ(At(frame, kWidth, kWidth - 1, kHeight - 1), kClearRgb);
    EXPECT_EQ(g_GraphicsDisplay.frameStarted, 0);
    EXPECT_EQ(g_GraphicsDisplay.windowShown, 1);
}

// After a presented frame, a frame known to be shown (the room's draw says
// so) draws straight into the offscreen window, which keeps its pixels from
// one present to the next; the screen texture's readers still see the frame.
TEST_F(GraphicsDevice, AShownFrameDrawsIntoTheWindowAndTheScreensReadersSeeIt)
{
    ASSERT_TRUE(Start(kWidth, kHeight, 0));
    DrawFrame();
    ASSERT_TRUE(Graphics::StartFrame());
    // Called after StartFrame and before the first draw, so the whole frame can go to the window.
    Graphics_FrameWillShow();
    DrawClearedWithSquare();
    // Batched draws reach their target only when flushed, so the check of where they went comes
    // after this.
    Graphics::Flush();
    EXPECT_TRUE(g_GraphicsDisplay.context->WindowStandsIn())
        << "the offscreen window stands in for the screen texture; check that it has 8 bits of alpha";
    ASSERT_TRUE(Graphics::EndFrame(true));
    const std::vector<uint8_t> frame = Presented();
    EXPECT_EQ(At(frame, kWidth, 7, 7), kRed);
    EXPECT_EQ(At(frame, kWidth, 8, 8), kClearRgb);

    int32_t w = 0, h = 0, format = 0;
    // Gives a block of pixels that the caller has to free with MemoryManager::Free. Its bytes are
    // red first, unlike the back buffer's, so screenAt does not swap them.
    uint8_t* pixels = Graphics_ReadScreenPixels(kWidth, kHeight, 0, 0, &w, &h, &format);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(w, kWidth);
    const auto screenAt = [&](int x, int y) {
        const uint8_t* p = pixels + static_cast<size_t>(y * kWidth + x) * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(screenAt(7, 7), kRed);
    EXPECT_EQ(screenAt(8, 8), kClearRgb);
    EXPECT_EQ(screenAt(kWidth - 1, kHeight - 1), kClearRgb);
    MemoryManager::Free(pixels);
    // Reading the screen is what ends the standing in, so the same check gave true before the
    // read.
    EXPECT_FALSE(g_GraphicsDisplay.context->WindowStandsIn()) << "the screen texture took the window's pixels";
}

TEST_F(GraphicsDevice, AFrameNotPresentedLeavesTheLastPresentedOne)
{
    ASSERT_TRUE(Start(kWidth, kHeight, 0));
    DrawFrame();
    ASSERT_TRUE(Graphics::StartFrame());
    // Black differs from the colour of the frame before, so the corner read below tells which of
    // the two frames is on the back buffer.
    GR_Draw_Clear(0xFF000000u);
    ASSERT_TRUE(Graphics::EndFrame(false));
    EXPECT_EQ(At(Presented(), kWidth, kWidth - 1, 0), kClearRgb);
    EXPECT_EQ(g_DisplaySettings.lastPresentTime, 0);
}

TEST_F(GraphicsDevice, ARecoveredDeviceRebuildsEverythingAndPresentsAgain)
{
    ASSERT_TRUE(Start(kWidth, kHeight, 0));
    DrawFrame();
    // Begun after the first start, so the driver line searched for below can come only from the
    // reset.
    ConsoleCapture capture(g_pDebugConsole);
    Graphics_ResetDevice();
    const GraphicsDisplay& d = g_GraphicsDisplay;
    EXPECT_EQ(d.deviceReady, 1);
    ASSERT_NE(d.screenTexture, nullptr);
    ASSERT_NE(d.whiteTexture, nullptr);
    EXPECT_NE(capture.Text().find("DirectX11: Using"), std::string::npos);
    DrawFrame();
    const std::vector<uint8_t> frame = Presented();
    // A full frame after the reset shows that the screen texture, the shaders and the vertex
    // resources work on the new device, not merely that pointers are set.
    EXPECT_EQ(At(frame, kWidth, 1, 1), kRed);
    EXPECT_EQ(At(frame, kWidth, 20, 20), kClearRgb);
}

TEST_F(GraphicsDevice, StartUpMakesOneWhitePageThatDrawsAcrossADeviceResetAndShutdownFreesIt)
{
    ASSERT_TRUE(Start(kWidth, kHeight, 0));
    const int page = g_GraphicsDisplay.whiteTexturePage;
    // The record is looked up once and used again after the reset, which must therefore keep the
    // page in its place.
    const TexturePage* slot = Texture_GetSlot(page);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot, g_GraphicsDisplay.whiteTexturePageRecord);
    EXPECT_EQ(slot->width, 1);
    EXPECT_EQ(slot->height, 1);
    ASSERT_NE(slot->texture, nullptr);
    uint32_t pixel = 0;
    // One texel of four bytes is the whole image. It is read from the copy in main memory, which
    // outlasts the device.
    std::memcpy(&pixel, slot->texture->pixels, sizeof pixel);
    EXPECT_EQ(pixel, 0xFFFFFFFFu);

    // Position comes after the colour in this layout, and the size of 24 bytes is the stride given
    // to AllocVerts below.
    struct Vertex24
    {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    // Draws the red square through the page's texture and presents it. White leaves the vertex
    // colour as it is, so a lost or wrong texture would show as a colour other than red.
    const auto drawRedOnPage = [&] {
        ASSERT_TRUE(Graphics::StartFrame());
        GR_Draw_Clear(kClearArgb);
        // The texture is fetched from the page on each call, so the same helper serves before and
        // after the reset.
        auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, slot->texture, 24, 6));
        const float corners[6][2] = {{0, 0}, {8, 0}, {0, 8}, {8, 0}, {8, 8}, {0, 8}};
        for (int i = 0; i < 6; ++i)
            v[i] = {0.0f, 0.0f, kRedVertex, corners[i][0], corners[i][1], 0.0f};
        ASSERT_TRUE(Graphics::EndFrame(true));
        const std::vector<uint8_t> frame = Presented();
        EXPECT_EQ(At(frame, kWidth, 1, 1), kRed);
        EXPECT_EQ(At(frame, kWidth, 20, 20), kClearRgb);
    };
    drawRedOnPage();
    // The page's device copy belonged to the old device: it is made again.
    Graphics_ResetDevice();
    // The reset drops the device copy and leaves it unset until a draw needs it; the second call
    // of the helper is that draw.
    EXPECT_EQ(slot->texture->part, nullptr);
    drawRedOnPage();

    // A second start keeps the page it has.
    ASSERT_TRUE(Start(kWidth, kHeight, 0));
    // No shutdown came before this start, so a second page here would leave the first one behind.
    EXPECT_EQ(g_GraphicsDisplay.whiteTexturePage, page);
    Graphics_Shutdown();
    // The page is looked up anew, because the old `slot` pointer must not be used once shutdown
    // has freed the page.
    EXPECT_EQ(Texture_GetSlot(page), nullptr);
    EXPECT_EQ(g_GraphicsDisplay.whiteTexturePage, -1);
}

TEST_F(GraphicsDevice, AStartInFullscreenReturnsToTheAskedWindowSizeCentredOnItsMonitor)
{
    int monitorWidth = 0, monitorHeight = 0;
    // The asked 40 x 30 differs from the window's 64 x 48, so the later checks can tell which of
    // the two sizes is restored.
    ASSERT_TRUE(Start(40, 30, DISPLAY_START_FULLSCREEN));
    Graphics_GetMonitorSize(&monitorWidth, &monitorHeight);
    const GraphicsDisplay& d = g_GraphicsDisplay;
    EXPECT_EQ(d.backBufferWidth, monitorWidth);
    EXPECT_EQ(d.backBufferHeight, monitorHeight);
    EXPECT_EQ(d.fullscreenRequested, 1);

    // As window_set_fullscreen(false) asks; the countdown ends in a reset.
    g_GraphicsDisplay.fullscreenRequested = 0;
    ConsoleCapture capture(g_pDebugConsole);
    // The reset is called directly, without waiting for the countdown.
    ASSERT_TRUE(Graphics_ResetDisplay());
    EXPECT_EQ(d.backBufferWidth, 40);
    EXPECT_EQ(d.backBufferHeight, 30);
    EXPECT_EQ(d.fullscreenActive, 0);
    // The remembered size is used up by the return to a window; -1 means that none is waiting.
    EXPECT_EQ(d.requestedWindowedWidth, -1);
    EXPECT_EQ(d.screenTexture->width, 40);
    EXPECT_EQ(d.displayWidth, 40);
    int w = 0, h = 0, x = 0, y = 0;
    HostWindow_GetClientSize(window, &w, &h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    HostWindow_GetPosition(window, &x, &y);
    // Half of the space left over goes to each side: on a monitor 1024 wide, (1024 - 40) / 2 =
    // 492.
    EXPECT_EQ(x, (monitorWidth - 40) / 2);
    EXPECT_EQ(y, (monitorHeight - 30) / 2);
    // The window's line has no line break of its own, the swap chain's has.
    EXPECT_NE(capture.Text().find("Resizing window..."), std::string::npos) << capture.Text();
    EXPECT_EQ(capture.Text().find("Resizing window...\n"), std::string::npos) << capture.Text();
    EXPECT_NE(capture.Text().find("Resizing swap chain...\n"), std::string::npos);

    DrawFrame();
    const std::vector<uint8_t> frame = Presented();
    ASSERT_EQ(frame.size(), static_cast<size_t>(40 * 30 * 4));
    // The last pixel of the small frame; with a wrong row length or a picture that does not fill
    // the buffer this corner would differ.
    EXPECT_EQ(At(frame, 40, 39, 29), kClearRgb);
}

TEST_F(GraphicsDevice, AWindowedGameGoesFullscreenOnItsMonitorAndComesBackToItsSize)
{
    int monitorWidth = 0, monitorHeight = 0;
    ASSERT_TRUE(Start(kWidth, kHeight, 0));
    Graphics_GetMonitorSize(&monitorWidth, &monitorHeight);
    const GraphicsDisplay& d = g_GraphicsDisplay;

    g_GraphicsDisplay.fullscreenRequested = 1; // as window_set_fullscreen(true) asks
    ASSERT_TRUE(Graphics_ResetDisplay());
    EXPECT_EQ(d.fullscreenActive, 1);
    int w = 0, h = 0;
    // Asks the host window itself, so the window and the recorded back buffer size are checked
    // separately.
    HostWindow_GetClientSize(window, &w, &h);
    EXPECT_EQ(w, monitorWidth);
    EXPECT_EQ(h, monitorHeight);
    EXPECT_EQ(d.backBufferWidth, monitorWidth);
    EXPECT_EQ(d.backBufferHeight, monitorHeight);
    EXPECT_EQ(d.screenTexture->width, monitorWidth);
    EXPECT_EQ(d.displayWidth, monitorWidth);
    // The frame covers the whole screen texture (the offscreen driver's
    // surface keeps the size it was made with, so the back buffer cannot
    // show a larger picture).
    DrawFrame();
    GpuTestDevice reader{nullptr, d.device, d.context};
    const std::vector<uint8_t> screen = reader.ReadBack(d.screenTexture->part->texture);
    ASSERT_EQ(screen.size(), static_cast<size_t>(monitorWidth * monitorHeight * 4));
    // The bottom right pixel, reached by the clear only if it covers the full monitor size. The
    // size check above keeps the index valid.
    const uint8_t* last = &screen[screen.size() - 4]; // red, green, blue, alpha
    EXPECT_EQ((Rgb{last[0], last[1], last[2]}), kClearRgb);

    g_GraphicsDisplay.fullscreenRequested = 0;
    ASSERT_TRUE(Graphics_ResetDisplay());
    EXPECT_EQ(d.fullscreenActive, 0);
    // No size was asked for on the way back, so the one from before fullscreen returns.
    EXPECT_EQ(d.backBufferWidth, kWidth);
    EXPECT_EQ(d.backBufferHeight, kHeight);
    HostWindow_GetClientSize(window, &w, &h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);

    // A size asked for on the way to fullscreen is the one restored later.
    g_MainWindow.pendingResize.width = kWidth + 10;
    // Size and fullscreen are asked for together, so one reset has to handle both: the window
    // covers the monitor and 74 x 58 is remembered as the windowed size.
    g_MainWindow.pendingResize.height = kHeight + 10;
    g_GraphicsDisplay.fullscreenRequested = 1;
    ConsoleCapture capture(g_pDebugConsole);
    ASSERT_TRUE(Graphics_ResetDisplay());
    EXPECT_EQ(d.lastWindowedWidth, kWidth + 10);
    EXPECT_NE(capture.Text().find("Resizing fullscreen window..."), std::string::npos) << capture.Text();
    EXPECT_EQ(capture.Text().find("Resizing fullscreen window...\n"), std::string::npos) << capture.Text();
}

TEST(GraphicsStartup, WithNoDeviceTheRunnerEndsWithExitCodeOneAndAMessage)
{
    // A driver held below OpenGL 3.3 gives neither a hardware nor a software
    // device.
    ScopedTempDir work;
    // Runs the real runner in a process of its own, since the failure ends the program. The
    // override is set for the child alone, and the temporary folder holding its game lives until
    // the test ends.
    const ChildProcess child = SpawnChild({RunnerExecutablePath(), "-game", WriteSampleGame(work)},
                                          work.Path().string(), {{"MESA_GL_VERSION_OVERRIDE", "3.0"}});
    ASSERT_GT(child.pid, 0);
    std::string output;
    // Waits for the child and fills `output`, which the searches below depend on.
    EXPECT_EQ(WaitForExit(child, output), 1) << output;
    EXPECT_NE(output.find("Unable to initialise the graphics device."), std::string::npos) << output;
    EXPECT_EQ(output.find("Entering main loop."), std::string::npos) << output;
}

TEST(GraphicsMsaa, OnlySupportedSampleCountsAreKept)
{
    // The supported counts are a bit mask in which each count is its own bit: 4 | 16 = 20.
    g_GraphicsDisplay.msaaSupported = 4 | 16;
    // A count that is not supported gives 0, not the next lower one: 8 does not become 4. 20 and
    // -4 both share bits with the mask, so a plain test for a common bit would wrongly accept
    // them.
    const std::pair<int32_t, int32_t> cases[] = {{4, 4}, {16, 16}, {8, 0}, {2, 0}, {0, 0}, {20, 0}, {-4, 0}};
    for (const auto& [asked, kept] : cases)
    {
        Graphics_SetMSAA(asked);
        EXPECT_EQ(g_GraphicsDisplay.msaaLevel, kept) << asked;
    }
    // Later tests start from default display state again, without this mask.
    g_GraphicsDisplay = GraphicsDisplay{};
}

} // namespace

TEST_F(GraphicsDevice, ReadPixelGivesTheTexelOfTheCurrentTargetAsANumber)
{
    RValue value;
    // A value other than 0 goes in first, so the 0 found after the failed read shows that it was
    // written.
    RValue_FromReal(&value, 7.0);
    EXPECT_FALSE(Graphics_ReadPixel(0, 0, &value)) << "no device yet";
    EXPECT_EQ(value.real, 0.0);

    ASSERT_TRUE(Start(kWidth, kHeight, 0));
    ASSERT_TRUE(Graphics::StartFrame());
    DrawClearedWithSquare();
    // The batched square is flushed before the read.
    ASSERT_TRUE(Graphics_ReadPixel(3, 3, &value));
    // The texel's four bytes read as one unsigned number, here 4278190335. A real holds any 32-bit
    // value exactly, so plain equality is enough.
    EXPECT_EQ(value.real, static_cast<double>(kRedVertex));
    ASSERT_TRUE(Graphics_ReadPixel(kWidth - 1, kHeight - 1, &value));
    EXPECT_EQ(value.real, static_cast<double>(0xFF3366CCu)) << "bytes red, green, blue, alpha";
    // Column 64 is the first one outside the target. A read outside fails and sets the value to 0,
    // wiping the colour from the read before.
    EXPECT_FALSE(Graphics_ReadPixel(kWidth, 0, &value));
    EXPECT_EQ(value.real, 0.0);
    EXPECT_FALSE(Graphics_ReadPixel(0, -1, &value));
    ASSERT_TRUE(Graphics::EndFrame(true));
}

TEST_F(GraphicsDevice, SettingsAndSizesReadBackWhatTheDisplayHolds)
{
    ASSERT_TRUE(Start(kWidth, kHeight, DISPLAY_START_INTERPOLATE));
    Graphics_SetVSync(true);
    EXPECT_EQ(g_DisplaySettings.vsync, 1);
    Graphics_SetVSync(false);
    EXPECT_EQ(g_DisplaySettings.vsync, 0);
    EXPECT_EQ(Graphics_GetWindowWidth(), g_GraphicsDisplay.windowWidth);
    EXPECT_EQ(Graphics_GetWindowHeight(), g_GraphicsDisplay.windowHeight);
    // The desktop's size depends on the machine, so only its sign can be tested.
    EXPECT_GT(Graphics_GetDesktopWidth(), 0);
    EXPECT_GT(Graphics_GetDesktopHeight(), 0);
    // Graphics_IsInterpolating follows the magnification filter of sampler 0 as soon as it is set,
    // without a draw in between.
    RenderStateManager::SetSamplerState(0, SS_MAGFILTER, 1);
    EXPECT_TRUE(Graphics_IsInterpolating());
    RenderStateManager::SetSamplerState(0, SS_MAGFILTER, 0);
    EXPECT_FALSE(Graphics_IsInterpolating());
    // This pair is a setting of its own, tried both ways so that the start-up flag cannot make the
    // check pass by itself.
    Graphics::SetInterpolation(true);
    EXPECT_TRUE(Graphics::GetInterpolation());
    Graphics::SetInterpolation(false);
    EXPECT_FALSE(Graphics::GetInterpolation());
}

/*
 * Feeds hand-built host messages to WindowProc and checks what they change in the shared input,
 * window and display state, as well as in the host's message queue. The remaining tests call the
 * helpers for window fitting, scheduler resolution and the splash picture directly. Because nearly
 * all of this state is global, tests put it into a known start state first, and several restore it
 * at the end.
 */
#include "base/gamedata/GameData_Header.h"
#include "base/options/Options.h"
#include "base/time/SchedulerResolution.h"
#include "base/window/MainWindowState.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "host/window/HostKeys.h"
#include "host/window/HostMessages.h"
#include "platform/input/IO_Clear.h"
#include "platform/input/IO_WindowState.h"
#include "platform/input/IO_Main.h"
#include "platform/window/MainWindow.h"
#include "runner/process/Splash.h"
#include "tests/support/CapturingConsole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Sets the type alone; a test fills in just the fields its message needs.
HostMessage Message(HostMsg type)
{
    HostMessage message;
    message.type = type;
    return message;
}

HostMessage Pointer(HostMsg type, int32_t id, int32_t x, int32_t y)
{
    HostMessage message = Message(type);
    message.pointerId = id;
    message.x = x;
    message.y = y;
    return message;
}

TEST(EntryWindow, FitsTheWindowOnTheScreen)
{
    struct FitCase
    {
        int32_t width, height, screenWidth, screenHeight;
        uint32_t flags;
        WindowSize expected;
    };
    const FitCase cases[] = {
        // Wider than the screen: 1600 x 1000 keeping the aspect, then the
        // height fit to 900 - 30 scales the width by the same ratio.
        {1920, 1200, 1600, 900, WINDOW_FLAG_KEEP_ASPECT, {1392, 870}},
        {1920, 1200, 1600, 900, 0, {1600, 870}},
        {1920, 1200, 1600, 900, WINDOW_FLAG_KEEP_ASPECT | WINDOW_FLAG_BORDERLESS, {1600, 1000}},
        {640, 480, 1920, 1080, WINDOW_FLAG_KEEP_ASPECT, {640, 480}},
    };
    for (const FitCase& c : cases) {
        // The final 30 is taken off the usable height, giving 870 on a 900-high screen. Without
        // the aspect flag each side is cut on its own, to 1600 x 870. A borderless window skips
        // the height limit and keeps 1000, even though that exceeds the screen. A window that
        // already fits is left unchanged.
        const WindowSize size = Window_FitToScreen(c.width, c.height, c.screenWidth, c.screenHeight, c.flags, 30);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
    }
}

TEST(EntryWindow, AltEnterIsNoEnterForTheGameWhileItSwitchesFullScreen)
{
    const uint8_t saved = g_Options.switchFullScreenAltEnter;
    IO_ResetKeyMap();
    for (const uint8_t altEnter : {1, 0}) {
        IO_ClearKeyboard();
        g_InputWindow.keyDown[HostVk::Return] = 0;
        g_Options.switchFullScreenAltEnter = altEnter;
        // The message type alone stands for Alt being held; no separate Alt press is sent.
        HostMessage down = Message(HostMsg::SysKeyDown);
        down.key = HostVk::Return;
        WindowProc(nullptr, down);
        EXPECT_EQ(g_InputWindow.keyDown[HostVk::Return], altEnter ? 0 : 1) << "Alt+Enter switch " << int(altEnter);
        // Enter alone is always the game's.
        HostMessage plain = Message(HostMsg::KeyDown);
        plain.key = HostVk::Return;
        // With the switch off, the Alt+Enter above has already set this entry to 1, so it's
        // cleared to make the plain press prove itself.
        g_InputWindow.keyDown[HostVk::Return] = 0;
        WindowProc(nullptr, plain);
        EXPECT_EQ(g_InputWindow.keyDown[HostVk::Return], 1);
    }
    IO_ClearKeyboard();
    g_Options.switchFullScreenAltEnter = saved;
}

// The count goes 1, 2 on the presses and 1, 0, 0 on the releases. All three releases name button
// 1, so it is the number of presses that is tracked, not which button is held.
TEST(EntryWindow, MouseStaysCapturedWhileAnyButtonIsHeld)
{
    g_MainWindow.captureCount = 0;
    HostMessage down = Message(HostMsg::ButtonDown);
    down.button = 1;
    WindowProc(nullptr, down);
    down.button = 2;
    WindowProc(nullptr, down);
    HostMessage up = Message(HostMsg::ButtonUp);
    up.button = 1;
    WindowProc(nullptr, up);
    EXPECT_EQ(g_MainWindow.captureCount, 1);
    WindowProc(nullptr, up);
    EXPECT_EQ(g_MainWindow.captureCount, 0);
    // A release without a press (from outside the window) does not go negative.
    WindowProc(nullptr, up);
    EXPECT_EQ(g_MainWindow.captureCount, 0);
}

TEST(EntryWindow, TouchPointersFillThePointerTable)
{
    std::memset(g_LivePointerSlots, 0, sizeof g_LivePointerSlots);
    // Ids 11 to 13 take slots 0 to 2 of the cleared table, which is why 14 is expected in slot 3
    // and 12 is looked up in slot 1.
    for (int id = 11; id <= 13; ++id)
        EXPECT_EQ(WindowProc(nullptr, Pointer(HostMsg::PointerDown, id, id, 2 * id)), 1);
    EXPECT_EQ(WindowProc(nullptr, Pointer(HostMsg::PointerDown, 14, 5, 6)), 1);
    EXPECT_EQ(g_LivePointerSlots[3].pointerId, 14);
    EXPECT_EQ(g_LivePointerSlots[3].flags, kPointerWentDown);

    EXPECT_EQ(WindowProc(nullptr, Pointer(HostMsg::PointerUpdate, 12, 40, 50)), 1);
    // The moved flag replaces the went-down flag instead of being added to it.
    EXPECT_EQ(g_LivePointerSlots[1].flags, kPointerMoved);
    EXPECT_EQ(g_LivePointerSlots[1].x, 40);
    EXPECT_EQ(g_LivePointerSlots[1].y, 50);

    EXPECT_EQ(WindowProc(nullptr, Pointer(HostMsg::PointerUp, 12, 41, 51)), 1);
    // Lifting the finger clears the flags and the id, which frees the slot, but the last position
    // stays readable.
    EXPECT_EQ(g_LivePointerSlots[1].flags, 0);
    EXPECT_EQ(g_LivePointerSlots[1].pointerId, 0);
    EXPECT_EQ(g_LivePointerSlots[1].x, 41);
    // A freed slot is taken by the next touch; an unknown id is not handled.
    EXPECT_EQ(WindowProc(nullptr, Pointer(HostMsg::PointerDown, 15, 0, 0)), 1);
    EXPECT_EQ(g_LivePointerSlots[1].pointerId, 15);
    EXPECT_EQ(WindowProc(nullptr, Pointer(HostMsg::PointerUpdate, 99, 0, 0)), 0);

    // Non-zero flags are enough to mark a slot as taken, so this fills the table without sending
    // more touches. The next touch finds no room and is reported as not handled.
    for (PointerSlot& slot : g_LivePointerSlots)
        slot.flags = kPointerWentDown;
    EXPECT_EQ(WindowProc(nullptr, Pointer(HostMsg::PointerDown, 16, 0, 0)), 0);
    std::memset(g_LivePointerSlots, 0, sizeof g_LivePointerSlots);
}

TEST(EntryWindow, SizeChangesBecomeOnePendingResize)
{
    g_MainWindow.pendingResize = PendingResize{};
    // Makes the first size message pass without starting a resize; the identical second one then
    // starts the countdown at 10.
    g_MainWindow.ignoreNextSize = 1;
    HostMessage size = Message(HostMsg::Size);
    size.x = 800;
    size.y = 600;
    WindowProc(nullptr, size); // the window being made
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 0);
    WindowProc(nullptr, size);
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 10);
    EXPECT_EQ(g_MainWindow.pendingResize.width, 800);

    // A countdown of 4 shows that a later size replaces the waiting one without restarting the
    // wait. A height of 0 makes the size unusable, so both sides become -1, including the valid
    // width of 1024.
    g_MainWindow.pendingResize.countdown = 4;
    size.x = 1024;
    size.y = 0;
    WindowProc(nullptr, size);
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 4);
    EXPECT_EQ(g_MainWindow.pendingResize.width, -1);
    EXPECT_EQ(g_MainWindow.pendingResize.height, -1);

    // Cleared so that a countdown of 0 can only mean that the minimise message was ignored.
    g_MainWindow.pendingResize = PendingResize{};
    size.sizeKind = HostSizeKind::Minimised;
    WindowProc(nullptr, size);
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 0);
}

TEST(EntryWindow, CloseAsksTheApplicationToQuit)
{
    HostMessage drained;
    // Peek removes what it returns, so this empties the queue; otherwise a leftover message could
    // be taken for the one posted by the close.
    while (HostMessage_Peek(drained)) {
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(WindowProc(nullptr, Message(HostMsg::Close)), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("###game_end###254"), std::string::npos);
    HostMessage message;
    // An assert, because the type below means nothing if no message was fetched.
    ASSERT_TRUE(HostMessage_Peek(message));
    EXPECT_EQ(message.type, HostMsg::Quit);
}

TEST(EntryWindow, FocusFollowsActivation)
{
    HostMessage app = Message(HostMsg::ActivateApp);
    app.active = true;
    WindowProc(nullptr, app);
    EXPECT_EQ(g_MainWindow.focus, 1);
    WindowProc(nullptr, Message(HostMsg::KillFocus));
    EXPECT_EQ(g_MainWindow.focus, 0);
    WindowProc(nullptr, Message(HostMsg::SetFocus));
    EXPECT_EQ(g_MainWindow.focus, 1);
}

TEST(EntryWindow, ActivationResetsTheDisplayWhenFullScreenWasLost)
{
    struct Case
    {
        bool active;
        uint8_t requested, inEffect;
        bool resets;
    };
    // A reset needs all three conditions: the window is being activated, full screen was
    // requested, and it isn't in effect. Each later row breaks one of them.
    const Case cases[] = {
        {true, 1, 0, true},
        {true, 1, 1, false},
        {true, 0, 0, false},
        {false, 1, 0, false},
    };
    const GraphicsDisplay saved = g_GraphicsDisplay;
    for (const Case& c : cases) {
        g_GraphicsDisplay.fullscreenRequested = c.requested;
        g_GraphicsDisplay.fullscreenActive = c.inEffect;
        // Cleared for each case, so a countdown of 10 must come from this activation. The reset
        // goes through the same pending resize as a size message.
        g_MainWindow.pendingResize = PendingResize{};
        ConsoleCapture main(g_pMainConsole);
        HostMessage activate = Message(HostMsg::Activate);
        activate.active = c.active;
        WindowProc(nullptr, activate);
        EXPECT_EQ(main.Text(), c.resets ? "Trying to reset display as we're not in fullscreen\n" : "")
            << c.active << int(c.requested) << int(c.inEffect);
        EXPECT_EQ(g_MainWindow.pendingResize.countdown, c.resets ? 10 : 0);
    }
    g_GraphicsDisplay = saved;
    g_MainWindow.pendingResize = PendingResize{};
}

TEST(EntryScheduler, ResolutionLowersTheSleepMarginUntilItEnds)
{
    testing::internal::CaptureStdout();
    // A known margin to start from: period 1 lowers it to 1, while the clamped period of 1000000
    // leaves it at 10. A request of 0 sets no period, which reads back as -1.
    g_SleepMargin = 10;
    SetSchedulerResolution(0);
    EXPECT_EQ(Scheduler_GetPeriod(), -1);
    SetSchedulerResolution(1);
    EXPECT_EQ(Scheduler_GetPeriod(), 1);
    EXPECT_EQ(g_SleepMargin, 1);
    SetSchedulerResolution(5000000); // clamped to the largest period
    EXPECT_EQ(g_SleepMargin, 10);
    EXPECT_EQ(Scheduler_GetPeriod(), 1000000);
    Scheduler_EndResolution();
    EXPECT_EQ(Scheduler_GetPeriod(), -1);
    EXPECT_EQ(g_SleepMargin, 10);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Setting scheduler resolution to 1\n"), std::string::npos);
    // Asking for a new period first ends the one in force, which is where this line comes from.
    EXPECT_NE(out.find("Unsetting previous scheduler resolution of 1\n"), std::string::npos);
}

TEST(EntrySplash, FitsWithBarsThatKeepThePictureShape)
{
    struct SplashCase
    {
        int backWidth, backHeight, width, height;
        SplashRect expected;
    };
    // The smaller of the two ratios sets the scale. For 1024 x 768 on 1920 x 1080 they are 1.875
    // and 1.40625, giving 1440 x 1080 with 240 left on each side. For 1000 x 500 on 800 x 600 the
    // scale is 0.8, giving 800 x 400 with bars of 100 above and below. The last picture is
    // enlarged to twice its size.
    const SplashCase cases[] = {
        {1920, 1080, 1024, 768, {240.0f, 0.0f, 1440.0f, 1080.0f}},
        {800, 600, 1000, 500, {0.0f, 100.0f, 800.0f, 400.0f}},
        {800, 600, 400, 300, {0.0f, 0.0f, 800.0f, 600.0f}},
    };
    for (const SplashCase& c : cases) {
        const SplashRect r = Splash_Fit(c.backWidth, c.backHeight, c.width, c.height);
        EXPECT_NEAR(r.x, c.expected.x, 0.01f);
        EXPECT_NEAR(r.y, c.expected.y, 0.01f);
        EXPECT_NEAR(r.width, c.expected.width, 0.01f);
        EXPECT_NEAR(r.height, c.expected.height, 0.01f);
    }
}

} // namespace

namespace {

TEST(EntrySplash, AvailableForBuiltInModesOrASplashFile)
{
    // The mode is a global, so it's put back at the end.
    const int32_t savedMode = g_HeaderModeValue;
    g_HeaderModeValue = 1;
    EXPECT_TRUE(Splash_Available());
    g_HeaderModeValue = 4;
    EXPECT_TRUE(Splash_Available());
    g_HeaderModeValue = 2;
    // Mode 2 has no built-in splash, so the answer depends on the file being there; modes 1 and 4
    // pass without one.
    EXPECT_EQ(Splash_Available(), std::filesystem::exists(Splash_FilePath()));
    if (!Splash_Available()) {
        // No file: the frames draw nothing and take no time.
        Splash_Draw(0);
        Splash_Draw(1);
        EXPECT_EQ(Splash_FrameCount(), 0);
        Splash_Draw(-1);
    }
    g_HeaderModeValue = savedMode;
}

} // namespace

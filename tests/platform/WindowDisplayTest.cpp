// The window operations on the offscreen driver, the clipboard, and the
// mapping between window and room coordinates.
#include "base/gamedata/GameData_Header.h"
#include "base/options/RunnerSettings.h"
#include "graphics/backend/AppSurface_State.h"
#include "platform/window/Builtins_Window.h"
#include "platform/window/Window_Monitors.h"
#include "platform/window/Window_ViewPorts.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include "tests/platform/InputWindowFixture.h"

#include <string>

namespace {

using WindowDisplay = InputWindowFixture;

TEST_F(WindowDisplay, SetSizeResizesTheWindowAndStartsTheDisplayReset)
{
    Window_SetSize(640, 480);
    ProcessMessages();
    EXPECT_EQ(Window_GetWidth(), 640);
    EXPECT_EQ(Window_GetHeight(), 480);
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 10);
    EXPECT_EQ(Window_GetWindowedWidth(), 640);

    // Sizes that are not positive change nothing; the current size starts
    // no reset.
    g_MainWindow.pendingResize = PendingResize{};
    for (auto [w, h] : {std::pair{0, 100}, std::pair{100, -1}, std::pair{640, 480}}) {
        Window_SetSize(w, h);
        EXPECT_EQ(Window_GetWidth(), 640);
        EXPECT_EQ(g_MainWindow.pendingResize.countdown, 0);
    }
    // A reset about to run is not pushed back.
    g_MainWindow.pendingResize.countdown = 1;
    Window_SetSize(800, 600);
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 1);
    EXPECT_EQ(Window_GetWidth(), 800);
}

TEST_F(WindowDisplay, FullscreenWindowsNeitherMoveNorResize)
{
    Window_SetFullscreen(true);
    EXPECT_TRUE(Window_GetFullscreen());
    EXPECT_EQ(g_WindowState.preFullscreenWidth, 320);
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 10);
    Window_SetSize(500, 400);
    EXPECT_EQ(Window_GetWidth(), 320);
    EXPECT_EQ(g_WindowState.requestedWidth, 500);
    Window_SetFullscreen(false);
}

TEST_F(WindowDisplay, CaptionChangesOnlyInWindowKindsThatShowIt)
{
    const int32_t saved = g_HeaderModeValue;
    for (int32_t kind : {1, 2, 3, 4}) {
        g_HeaderModeValue = kind;
        Window_SetCaption("before", true);
        Window_SetCaption("after", false);
        const std::string expected = kind == 2 || kind == 3 ? "after" : "before";
        EXPECT_EQ(Window_GetCaption(), expected);
        EXPECT_EQ(HostWindow_GetTitle(g_MainWindow.handle), expected);
    }
    g_HeaderModeValue = saved;
}

TEST_F(WindowDisplay, CursorColourBorderAndLimits)
{
    Window_SetCursor(-20);
    EXPECT_EQ(Window_GetCursor(), -20);
    EXPECT_EQ(g_MainWindow.currentCursor, nullptr);
    Window_SetColour(0x123456);
    EXPECT_EQ(Window_GetColour(), 0x123456u);
    EXPECT_EQ(g_WindowState.colour, 0xFF123456u);
    EXPECT_TRUE(Window_GetShowBorder());
    g_MainWindow.pendingResize = PendingResize{};
    Window_SetShowBorder(false);
    EXPECT_FALSE(Window_GetShowBorder());
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 10);
    Window_SetShowBorder(true);
    EXPECT_TRUE(Window_GetShowBorder());
    Window_SetMinWidth(200);
    Window_SetMinHeight(150);
    int minW = 0;
    int minH = 0;
    SDL_GetWindowMinimumSize(HostWindow_Sdl(g_MainWindow.handle), &minW, &minH);
    EXPECT_EQ(minW, 200);
    EXPECT_EQ(minH, 150);
}

TEST_F(WindowDisplay, ClipboardTextRoundTrips)
{
    RValue args[1];
    RValue_InitString(&args[0], "copied \xE2\x9C\x93");
    RValue result;
    RValue_InitUnset(&result);
    result.flags = 0;
    F_ClipboardSetText(result, nullptr, nullptr, 1, args);
    RValue_Destroy(&args[0]);
    F_ClipboardHasText(result, nullptr, nullptr, 0, nullptr);
    EXPECT_NE(result.v64, 0);
    RValue text;
    RValue_InitUnset(&text);
    text.flags = 0;
    F_ClipboardGetText(text, nullptr, nullptr, 0, nullptr);
    EXPECT_STREQ(RValue_GetStringText(&text), "copied \xE2\x9C\x93");
    RValue_Destroy(&text);
}

TEST_F(WindowDisplay, KeepAspectLetterboxesTheApplicationSurface)
{
    const AppSurfaceState saved = g_AppSurface;
    g_AppSurface.keepAspect = 1;
    g_AppSurface.width = 1280;
    g_AppSurface.height = 960;
    Window_SetSize(1920, 1080);
    AppSurfaceRect rect = AppSurface_GetPosition();
    EXPECT_EQ(rect.x1, 240);
    EXPECT_EQ(rect.y1, 0);
    EXPECT_EQ(rect.x2, 1680);
    EXPECT_EQ(rect.y2, 1080);
    g_AppSurface.keepAspect = 0;
    rect = AppSurface_GetPosition();
    EXPECT_EQ(rect.x2, 1920);
    g_AppSurface = saved;
}

TEST_F(WindowDisplay, WindowPointsMapIntoTheRoomAndThroughViews)
{
    Window_SetSize(640, 480);
    CRoom room;
    room.m_width = 1280;
    room.m_height = 960;
    CRoom* saved = Run_CurrentRoom;
    Run_CurrentRoom = &room;
    // Without views the window spans the whole room.
    WindowPoint p = Window_ScreenToRoom(320, 240);
    EXPECT_EQ(p.x, 640);
    EXPECT_EQ(p.y, 480);

    // View 0 shows (100, 50)-(420, 290) on the whole window.
    room.m_pViews[0]->visible = 1;
    ViewPort_Register(0, 0, 0, 640, 480, 100, 50, 320, 240, 0, 0, -1);
    p = Window_ScreenToRoom(320, 240);
    EXPECT_EQ(p.x, 260);
    EXPECT_EQ(p.y, 170);
    EXPECT_EQ(Window_ViewAtPoint(10, 10), 0);
    const WindowPoint back = Window_RoomToScreenInView(0, 260, 170);
    EXPECT_EQ(back.x, 320);
    EXPECT_EQ(back.y, 240);

    // Turned by 90 degrees, a point right of the port's centre maps above
    // or below the view's centre.
    ViewPort_Register(0, 0, 0, 640, 480, 100, 50, 320, 240, 90, 0, -1);
    WindowPoint turned{};
    ASSERT_TRUE(Window_ScreenToRoomInView(0, 480, 240, &turned));
    EXPECT_EQ(turned.x, 260);
    EXPECT_NE(turned.y, 170);

    // With the layer system the views map through their cameras; a view
    // whose camera does not exist gives the point on its port.
    const bool savedFormat2 = g_fFormat2;
    g_fFormat2 = true;
    ViewPort_Register(0, 100, 50, 320, 240, 0, 0, 160, 120, 0, 0, 7);
    p = Window_ScreenToRoom(200, 100);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    EXPECT_EQ(Window_ViewAtPoint(200, 100), 0);
    EXPECT_EQ(Window_ViewAtPoint(50, 10), -1);
    EXPECT_EQ(Window_RoomToScreenInView(0, 12.4f, 7.6f).x, 12);
    g_fFormat2 = savedFormat2;

    // A record that cannot map leaves the point alone.
    ViewPort_Unregister(0);
    EXPECT_FALSE(Window_ScreenToRoomInView(0, 1, 2, &turned));
    Run_CurrentRoom = saved;
}

// The window is made at the game's size before the first room asks for it;
// the room is then scaled for that size, not for the start value.
TEST_F(WindowDisplay, ASizeTheWindowAlreadyHasScalesTheRoomForIt)
{
    ASSERT_EQ(Window_GetWidth(), 320);
    ASSERT_EQ(Window_GetWindowedWidth(), 640);
    Window_SetSize(320, 240);
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 0) << "no reset for the size the window has";
    EXPECT_EQ(Window_GetWindowedWidth(), 320);
    EXPECT_EQ(Window_GetWindowedHeight(), 240);
    CRoom room;
    room.m_width = 320;
    room.m_height = 240;
    CRoom* saved = Run_CurrentRoom;
    Run_CurrentRoom = &room;
    const WindowPoint centre = Window_ScreenToRoom(160, 120);
    EXPECT_EQ(centre.x, 160);
    EXPECT_EQ(centre.y, 120);
    Run_CurrentRoom = saved;

    // A size asked for in full screen waits for the window's return.
    Window_SetFullscreen(true);
    Window_SetSize(500, 400);
    EXPECT_EQ(Window_GetWindowedWidth(), 320);
    Window_SetFullscreen(false);
}

TEST_F(WindowDisplay, MonitorsReportTheOverlapOfARectangle)
{
    const std::vector<double> values = Window_EnumMonitors(0, 0, 100, 100);
    ASSERT_GE(values.size(), 8u);
    ASSERT_EQ(values.size() % 8, 0u);
    // The first display starts at the desktop origin here.
    EXPECT_EQ(values[0], 0.0);
    EXPECT_EQ(values[2], 100.0);
    EXPECT_EQ(values[6] - values[4] > 0.0, true);
    const std::vector<double> outside = Window_EnumMonitors(-500, -500, -400, -400);
    EXPECT_EQ(outside[0], 0.0);
    EXPECT_EQ(outside[2], 0.0);
}

TEST_F(WindowDisplay, AWindowOffEveryDisplayMovesOntoTheNearest)
{
    const std::vector<double> displays = Window_EnumMonitors(0, 0, 1, 1);
    ASSERT_GE(displays.size(), 8u);
    const int32_t left = static_cast<int32_t>(displays[4]);
    const int32_t top = static_cast<int32_t>(displays[5]);
    Window_SetSize(300, 200);
    Window_SetPosition(left - 5000, top + 10);
    ASSERT_EQ(Window_GetX(), left - 5000);
    Window_KeepOnMonitor();
    EXPECT_EQ(Window_GetX(), left);
    EXPECT_EQ(Window_GetY(), top + 10);
    // In full screen the window stays where it is.
    Window_SetFullscreen(true);
    Window_SetPosition(left + 7, top + 7);
    EXPECT_EQ(Window_GetX(), left);
    Window_SetFullscreen(false);
}

TEST(WallpaperMonitor, TheModeChoosesThePrimaryADisplayOrTheirUnion)
{
    const HostRect one[] = {{0, 0, 1920, 1080}};
    // A second display to the left and above the primary, as desktops allow.
    const HostRect two[] = {{0, 0, 1920, 1080}, {-1280, -200, 0, 824}};
    const HostRect three[] = {{0, 0, 1600, 900}, {1600, 0, 3520, 1200}, {0, 900, 800, 1500}};
    struct Case
    {
        const HostRect* displays;
        int count;
        int32_t mode, index;
        bool found;
        HostRect expected;
    };
    const Case cases[] = {
        {one, 1, MONITOR_MAIN, -1, true, {0, 0, 1920, 1080}},
        {two, 2, MONITOR_MAIN, 1, true, {0, 0, 1920, 1080}},
        {two, 2, MONITOR_INDEX, 1, true, {-1280, -200, 0, 824}},
        {two, 2, MONITOR_INDEX, 2, true, {0, 0, 1920, 1080}}, // no such display: the primary
        {two, 2, MONITOR_INDEX, -1, true, {0, 0, 1920, 1080}},
        {two, 2, MONITOR_SPAN, -1, true, {-1280, -200, 1920, 1080}},
        {three, 3, MONITOR_SPAN, 0, true, {0, 0, 3520, 1500}},
        {three, 3, MONITOR_INDEX, 2, true, {0, 900, 800, 1500}},
        {one, 0, MONITOR_SPAN, -1, false, {}},
    };
    for (const Case& c : cases) {
        HostRect chosen{};
        ASSERT_EQ(Window_ChooseWallpaperRect(c.displays, c.count, c.mode, c.index, &chosen), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ((std::vector<int32_t>{chosen.left, chosen.top, chosen.right, chosen.bottom}),
                  (std::vector<int32_t>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << "mode " << c.mode << " index " << c.index << " of " << c.count;
    }
}

} // namespace

// The window and GUI side of views: room window sizing, the port scale
// factors, and the GUI transform with its window-to-GUI mapping, on the
// offscreen video driver.
#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/AppSurface_State.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/drawing/Display_Gui.h"
#include "tests/platform/InputWindowFixture.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Room_Views.h"

namespace {

// Sets up a room, a window and an application surface by hand, runs the view and GUI functions on
// them and checks the sizes, scales and mapped points. These functions read global state, so the
// fixture points the current room at its own member and restores or resets the rest afterwards. A
// change to the GUI settings shows in the mapping once GUI_ApplyTransform has run, so the tests
// call it before they check points.
class ViewWindowTest : public InputWindowFixture
{
protected:
    void SetUp() override
    {
        InputWindowFixture::SetUp();
        m_savedSurface = g_AppSurface;
        Run_CurrentRoom = &m_room;
    }

    void TearDown() override
    {
        // The room is a member of the fixture and dies with it, so the global pointer must not
        // outlive the test.
        Run_CurrentRoom = nullptr;
        g_AppSurface = m_savedSurface;
        g_GraphicsDisplay = GraphicsDisplay{};
        GUI_ResetSettings();
        InputWindowFixture::TearDown();
    }

    void Port(int32_t i, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        RoomView& v = *m_room.m_pViews[i];
        v.visible = 1;
        v.xport = x;
        v.yport = y;
        v.wport = w;
        v.hport = h;
    }

    // A window of w x h whose back buffer matches.
    static void WindowOf(int32_t w, int32_t h)
    {
        Window_SetSize(w, h);
        // The new size is read only after the window's messages have been handled; the room sizing
        // test below does the same.
        ProcessMessages();
        g_GraphicsDisplay.backBufferWidth = w;
        g_GraphicsDisplay.backBufferHeight = h;
    }

    static void ExpectGui(double x, double y, double gx, double gy)
    {
        double outX = 0;
        double outY = 0;
        // Reads the mapping left by the last applied transform, so the caller must apply its
        // settings first.
        Display_WindowToGui(x, y, &outX, &outY);
        EXPECT_NEAR(outX, gx, 1e-3) << x << "," << y;
        EXPECT_NEAR(outY, gy, 1e-3) << x << "," << y;
    }

    CRoom m_room;
    AppSurfaceState m_savedSurface;
};

TEST_F(ViewWindowTest, WindowCoversThePortsFromTheOriginOrTheRoom)
{
    m_room.m_viewsEnabled = 1;
    // The window must reach from (0, 0) to the far corner of the port: 100 + 320 = 420 wide and 50
    // + 240 = 290 high.
    Port(0, 100, 50, 320, 240);
    Room_SetWindowSize();
    ProcessMessages();
    EXPECT_EQ(Window_GetWidth(), 420);
    EXPECT_EQ(Window_GetHeight(), 290);

    m_room.m_viewsEnabled = 0;
    m_room.m_width = 500;
    m_room.m_height = 300;
    Room_SetWindowSize();
    ProcessMessages();
    EXPECT_EQ(Window_GetWidth(), 500);
    EXPECT_EQ(Window_GetHeight(), 300);
}

TEST_F(ViewWindowTest, PortScaleFactorsMapThePortsOntoTheApplicationSurface)
{
    g_fFormat2 = false;
    m_room.m_viewsEnabled = 1;
    Port(0, 0, 0, 640, 480);
    Port(1, 640, 0, 640, 480);
    // The two ports side by side span 1280 x 480, so this surface gives a scale of 1. Doubling its
    // width to 2560 doubles only the horizontal factor.
    g_AppSurface.width = 1280;
    g_AppSurface.height = 480;
    Room_UpdateViews();
    EXPECT_FLOAT_EQ(g_AppSurface.portScaleX, 1.0f);
    EXPECT_FLOAT_EQ(g_AppSurface.portScaleY, 1.0f);
    g_AppSurface.width = 2560;
    Room_UpdateViews();
    EXPECT_FLOAT_EQ(g_AppSurface.portScaleX, 2.0f);

    // Without a visible port the factors stay.
    m_room.m_pViews[0]->visible = m_room.m_pViews[1]->visible = 0;
    Room_UpdateViews();
    EXPECT_FLOAT_EQ(g_AppSurface.portScaleX, 2.0f);
}

TEST_F(ViewWindowTest, GuiSizeScalesOntoTheApplicationSurfaceRectangle)
{
    WindowOf(640, 480);
    g_AppSurface.width = 640;
    g_AppSurface.height = 480;
    g_AppSurface.keepAspect = 0;
    // The surface fills the window, so the scale is 640 / 320 = 2 across and 480 / 240 = 2 down.
    Display_SetGuiSize(320, 240);
    const GuiTransform t = GUI_BuildTransform();
    EXPECT_FLOAT_EQ(t.sx, 2.0f);
    EXPECT_FLOAT_EQ(t.sy, 2.0f);
    GUI_ApplyTransform();
    ExpectGui(0, 0, 0, 0);
    ExpectGui(640, 480, 320, 240);
    const CullingRect& r = Graphics_GetCullingRect();
    EXPECT_EQ(r.left, 0.0f);
    EXPECT_EQ(r.top, 0.0f);
    EXPECT_EQ(r.right, 320.0f);
    EXPECT_EQ(r.bottom, 240.0f);

    // Letterboxed: a 1280 x 960 surface in a 1920 x 1080 window sits at
    // (240, 0)-(1680, 1080); the GUI follows the surface's size.
    WindowOf(1920, 1080);
    // The height limits the fit: 1080 / 960 = 1.125, so the surface is drawn 1440 wide and (1920 -
    // 1440) / 2 = 240 is left on each side.
    g_AppSurface.width = 1280;
    g_AppSurface.height = 960;
    g_AppSurface.keepAspect = 1;
    // Negative sizes drop the 320 x 240 set above, and the GUI takes the surface's 1280 x 960
    // again.
    Display_SetGuiSize(-1, -1);
    GUI_ApplyTransform();
    ExpectGui(240, 0, 0, 0);
    ExpectGui(1680, 1080, 1280, 960);
}

TEST_F(ViewWindowTest, MaximisedGuiStartsAtTheWindowCorner)
{
    WindowOf(800, 600);
    // Set to show that a maximised GUI covers the whole window even when the surface keeps its
    // aspect ratio.
    g_AppSurface.keepAspect = 1;
    Display_SetGuiMaximise(1.0f, 1.0f, GUI_OFFSET_NOT_GIVEN, GUI_OFFSET_NOT_GIVEN);
    GUI_ApplyTransform();
    ExpectGui(0, 0, 0, 0);
    ExpectGui(800, 600, 800, 600);
    Display_SetGuiMaximise(2.0f, 2.0f, GUI_OFFSET_NOT_GIVEN, GUI_OFFSET_NOT_GIVEN);
    GUI_ApplyTransform();
    // At scale 2 one GUI unit covers two window pixels, so (100, 50) maps to (50, 25).
    ExpectGui(100, 50, 50, 25);
    // An offset moves the GUI origin into the window.
    Display_SetGuiMaximise(1.0f, 1.0f, 30.0f, 20.0f);
    GUI_ApplyTransform();
    ExpectGui(30, 20, 0, 0);
}

TEST_F(ViewWindowTest, WindowRequestsReachTheDisplayReset)
{
    Window_SetSize(400, 300);
    // Resizing and switching to fullscreen leave their requests in these fields, which is what the
    // test reads; it does not look at the window itself.
    EXPECT_EQ(g_GraphicsDisplay.keepPosition, 1);
    Window_SetFullscreen(true);
    EXPECT_EQ(g_GraphicsDisplay.fullscreenRequested, 1);
    Window_SetFullscreen(false);
    EXPECT_EQ(g_GraphicsDisplay.fullscreenRequested, 0);
}

} // namespace

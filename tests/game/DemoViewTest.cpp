// The view object of the demo game: its fonts, the GUI and application
// surface sizes, the window sized at step 1 and centred at step 2, the
// F1-F4 window sizes and the camera of view 0 in every room.
#include "game/Module/GameAssets.h"
#include "game/Module/GameCall.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/drawing/Display_Gui.h"
#include "host/window/HostWindow.h"
#include "platform/window/GameWindow.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/game/DemoRoom.h"
#include "tests/support/RegisteredBuiltin.h"

#include <gtest/gtest.h>

namespace {

constexpr int kF1 = 112;

class DemoViewTest : public DemoRoomTest
{
protected:
    DemoViewTest() { m_runFirstFrame = false; }

    // The one o_view instance (the first instance of room 0).
    static CInstance* View()
    {
        CInstance* view = Instance_FindById(100001);
        return view != nullptr && view->m_objectIndex == OBJ_o_view ? view : nullptr;
    }

    bool BuiltinTrue(const VariableSlotRecord& slot, int32_t index)
    {
        ScopedValue v;
        GameCall_GetBuiltinAt(View(), slot, index, &v.value);
        return GameCall_True(&v.value);
    }
    double ViewZeroCamera(const char* query)
    {
        ScopedValue camera;
        GameCall_GetBuiltinAt(View(), g_var_view_camera, 0, &camera.value);
        return CallRegistered(query, View(), View(), {camera.value}).real;
    }

    // The keys go down together for one frame, then up for one.
    void Press(std::initializer_list<int> keys)
    {
        for (int key : keys)
            ASSERT_TRUE(m_game.PressKey(key));
        m_game.Step();
        for (int key : keys)
            ASSERT_TRUE(m_game.ReleaseKey(key));
        m_game.Step();
    }
};

TEST_F(DemoViewTest, CreateLoadsBothFontsAndSizesTheGuiAndTheSurface)
{
    ASSERT_NE(View(), nullptr);
    EXPECT_GE(Own(View(), g_var_en), 0);
    EXPECT_GE(Own(View(), g_var_zh), 0);
    EXPECT_NE(Own(View(), g_var_en), Own(View(), g_var_zh));
    EXPECT_TRUE(BuiltinTrue(g_var_persistent, ARRAY_INDEX_WHOLE_VALUE));
    EXPECT_EQ(g_Gui.width, 320);
    EXPECT_EQ(g_Gui.height, 240);
    // The room drawing makes the application surface at the recorded size.
    m_game.Step();
    const int32_t surface = GR_Surface_GetApplicationSurface();
    EXPECT_EQ(GR_Surface_GetWidth(surface), 960);
    EXPECT_EQ(GR_Surface_GetHeight(surface), 720);
}

// Alarm 0 sets alarm 1 to 2 while the alarm stage is still running, and
// that stage lowers alarm 1 in the same step: it fires at step 2.
TEST_F(DemoViewTest, TheWindowIsSizedAtStepOneAndCentredAtStepTwo)
{
    // Another place and no size request first, so that the view object's
    // own requests show.
    Window_SetPosition(0, 0);
    g_WindowState.requestedWidth = g_WindowState.requestedHeight = 0;
    int displayWidth = 0, displayHeight = 0;
    ASSERT_TRUE(HostDisplay_GetSize(&displayWidth, &displayHeight));

    m_game.Step();
    EXPECT_EQ(g_WindowState.requestedWidth, 960);
    EXPECT_EQ(g_WindowState.requestedHeight, 720);
    EXPECT_EQ(Window_GetWidth(), 960);
    EXPECT_EQ(Window_GetHeight(), 720);
    EXPECT_EQ(Window_GetX(), 0) << "not yet centred at step 1";
    m_game.Step();
    EXPECT_EQ(Window_GetX(), (displayWidth - 960) / 2);
    EXPECT_EQ(Window_GetY(), (displayHeight - 720) / 2);
}

TEST_F(DemoViewTest, FunctionKeysSwitchTheWindowSize)
{
    m_game.Step();
    const struct
    {
        int key, width, height;
    } cases[] = {{kF1 + 1, 640, 480}, {kF1, 320, 240}, {kF1 + 3, 1280, 960}, {kF1 + 2, 960, 720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Press({c.key});
        EXPECT_EQ(Window_GetWidth(), c.width);
        EXPECT_EQ(Window_GetHeight(), c.height);
    }
    // The first key in F1-F4 order wins.
    Press({kF1 + 2, kF1});
    EXPECT_EQ(Window_GetWidth(), 320);
    EXPECT_EQ(Window_GetHeight(), 240);
}

TEST_F(DemoViewTest, EveryRoomStartShowsViewZeroThroughA320x240Camera)
{
    m_game.Step();
    EXPECT_TRUE(BuiltinTrue(g_var_view_enabled, ARRAY_INDEX_WHOLE_VALUE));
    EXPECT_TRUE(BuiltinTrue(g_var_view_visible, 0));
    EXPECT_EQ(ViewZeroCamera("camera_get_view_width"), 320);
    EXPECT_EQ(ViewZeroCamera("camera_get_view_height"), 240);

    // Put otherwise, then enter another room: its Room Start sets it again.
    const RValue no = GameCall_Bool(false);
    GameCall_SetBuiltin(View(), g_var_view_enabled, &no);
    GameCall_SetBuiltinAt(View(), g_var_view_visible, 0, &no);
    ASSERT_TRUE(m_game.GotoRoom(ROOM_r_title));
    ASSERT_NE(View(), nullptr) << "persistent";
    EXPECT_TRUE(BuiltinTrue(g_var_view_enabled, ARRAY_INDEX_WHOLE_VALUE));
    EXPECT_TRUE(BuiltinTrue(g_var_view_visible, 0));
    EXPECT_EQ(ViewZeroCamera("camera_get_view_width"), 320);
    EXPECT_EQ(ViewZeroCamera("camera_get_view_height"), 240);
}

} // namespace

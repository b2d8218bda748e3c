// The platform table's order and the GUI-layer and application-surface
// builtins, called by name as game code calls them.
#include "graphics/d3d11/AppSurface_State.h"
#include "graphics/d3d11/GraphicsDisplay.h"
#include "platform/input/Window_ViewPorts.h"
#include "platform/system/Builtins_Platform.h"
#include "tests/library/LibraryTestSupport.h"
#include "world/Room/Display_Gui.h"

#include <string>
#include <vector>

namespace {

class GuiAppSurfaceBuiltinsTest : public testing::Test
{
protected:
    GuiAppSurfaceBuiltinsTest() : m_display(g_GraphicsDisplay), m_surface(g_AppSurface)
    {
        Builtins_RegisterPlatform();
        GUI_ResetSettings();
        g_AppSurface = AppSurfaceState{};
        g_AppSurface.width = 800;
        g_AppSurface.height = 600;
        g_GraphicsDisplay.backBufferWidth = 1024;
        g_GraphicsDisplay.backBufferHeight = 768;
    }
    ~GuiAppSurfaceBuiltinsTest() override
    {
        GUI_ResetSettings();
        g_AppSurface = m_surface;
        g_GraphicsDisplay = m_display;
    }

    LibraryTable m_library;
    GraphicsDisplay m_display;
    AppSurfaceState m_surface;
};

double GuiWidth() { return CallBuiltin("display_get_gui_width", {})->real; }
double GuiHeight() { return CallBuiltin("display_get_gui_height", {})->real; }

} // namespace

// Table indices follow registration order, so the whole platform run is
// checked name by name with its declared argument count.
TEST_F(GuiAppSurfaceBuiltinsTest, PlatformRowsAreRegisteredInTableOrder)
{
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"Tallow_AddVirtualKey", 5}, {"Tallow_DeleteVirtualKey", 1}, {"Tallow_ShowVirtualKey", 1},
        {"Tallow_HideVirtualKey", 1}, {"virtual_key_add", 5}, {"virtual_key_delete", 1}, {"virtual_key_show", 1},
        {"virtual_key_hide", 1}, {"cloud_file_save", 2}, {"cloud_string_save", 2}, {"cloud_synchronise", 0},
        {"Tallow_OpenURL", 1}, {"Tallow_OpenURL_ext", 2}, {"Tallow_OpenURL_full", 3}, {"url_open", 1},
        {"url_open_ext", 2}, {"url_open_full", 3}, {"url_get_domain", 1}, {"shop_leave_rating", 4},
        {"Tallow_GetTimer", 0}, {"Tallow_GetDevice", 0}, {"Tallow_GetConfig", 0}, {"get_timer", 0},
        {"os_get_config", 0}, {"os_get_info", 0}, {"os_get_language", 0}, {"os_get_region", 0},
        {"code_is_compiled", 0}, {"display_get_dpi_x", 0}, {"display_get_dpi_y", 0}, {"display_set_gui_size", 2},
        {"display_get_gui_width", 0}, {"display_get_gui_height", 0}, {"display_set_gui_maximise", 2},
        {"display_set_gui_maximize", 2}, {"Tallow_GetTiltX", 0}, {"Tallow_GetTiltY", 0}, {"Tallow_GetTiltZ", 0},
        {"Tallow_IsKeypadOpen", 0}, {"device_get_tilt_x", 0}, {"device_get_tilt_y", 0}, {"device_get_tilt_z", 0},
        {"device_is_keypad_open", 0}, {"os_is_paused", 0}, {"window_has_focus", 0}, {"base64_encode", 1},
        {"base64_decode", 1}, {"md5_string_unicode", 1}, {"md5_string_utf8", 1}, {"md5_file", 1},
        {"sha1_string_unicode", 1}, {"sha1_string_utf8", 1}, {"sha1_file", 1}, {"os_is_network_connected", 0},
        {"os_powersave_enable", 1}, {"os_lock_orientation", 1}, {"os_set_orientation_lock", 2},
        {"analytics_event", 1}, {"analytics_event_ext", -1}, {"tsl_release_mode", 1},
        {"application_surface_draw_enable", 1}, {"application_get_position", 0}, {"application_surface_enable", 1},
        {"application_surface_is_enabled", 0}, {"extension_stubfunc_string", 0}, {"pvx_record_input_playback", 1},
        {"pvx_save_input_playback", 1}, {"pvx_input_playback", 1},
    };
    int32_t first = -1;
    ASSERT_TRUE(Function_Find("Tallow_AddVirtualKey", first));
    ASSERT_EQ(g_BuiltinFunctionCount - first, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const BuiltinFunctionEntry& entry = g_pBuiltinFunctions[first + static_cast<int32_t>(i)];
        EXPECT_EQ(entry.name, expected[i].first) << "entry " << i;
        EXPECT_EQ(entry.argumentCount, expected[i].second) << expected[i].first;
    }
    int32_t british = -1;
    int32_t american = -1;
    ASSERT_TRUE(Function_Find("display_set_gui_maximise", british));
    ASSERT_TRUE(Function_Find("display_set_gui_maximize", american));
    EXPECT_EQ(g_pBuiltinFunctions[british].function, g_pBuiltinFunctions[american].function);
}

TEST_F(GuiAppSurfaceBuiltinsTest, GuiSizeFollowsTheSurfaceTheSetSizeOrTheBackBuffer)
{
    EXPECT_EQ(GuiWidth(), 800);
    EXPECT_EQ(GuiHeight(), 600);
    EXPECT_EQ(CallBuiltin("display_set_gui_size", {Num(1280), Num(720)})->real, 0.0);
    EXPECT_EQ(GuiWidth(), 1280);
    EXPECT_EQ(GuiHeight(), 720);
    EXPECT_FALSE(g_Gui.maximise);

    // (-1, -1) is unscaled maximise: the GUI layer is the back buffer.
    CallBuiltin("display_set_gui_maximise", {Num(-1), Num(-1)});
    EXPECT_TRUE(g_Gui.maximise);
    EXPECT_EQ(g_Gui.scaleX, 1.0f);
    EXPECT_EQ(g_Gui.scaleY, 1.0f);
    EXPECT_EQ(GuiWidth(), 1024);
    EXPECT_EQ(GuiHeight(), 768);

    // Scaled: the size divides by the scale and truncates; offsets only when given.
    CallBuiltin("display_set_gui_maximize", {Num(3), Num(0.5)});
    EXPECT_EQ(GuiWidth(), 341);
    EXPECT_EQ(GuiHeight(), 1536);
    EXPECT_EQ(g_Gui.offsetX, GUI_OFFSET_NOT_GIVEN);
    CallBuiltin("display_set_gui_maximise", {Num(2), Num(2), Num(10), Num(-20)});
    EXPECT_EQ(g_Gui.offsetX, 10.0f);
    EXPECT_EQ(g_Gui.offsetY, -20.0f);
    EXPECT_EQ(GuiWidth(), 512);

    // A zero scale reads as 1; a set size ends maximise mode and its scales.
    CallBuiltin("display_set_gui_maximise", {Num(0), Num(0)});
    EXPECT_EQ(GuiWidth(), 1024);
    CallBuiltin("display_set_gui_size", {Num(-1), Num(-1)});
    EXPECT_EQ(GuiWidth(), 800);
    EXPECT_EQ(g_Gui.offsetY, GUI_OFFSET_NOT_GIVEN);

    // Without the application surface the unset size is the back buffer's.
    CallBuiltin("application_surface_enable", {Num(0)});
    EXPECT_EQ(GuiWidth(), 1024);
}

TEST_F(GuiAppSurfaceBuiltinsTest, SurfaceSwitchesRecordTheSizeWhileEnabled)
{
    EXPECT_EQ(CallBuiltin("application_surface_is_enabled", {})->real, 1.0);
    CallBuiltin("application_surface_enable", {Num(0.5)});
    EXPECT_EQ(CallBuiltin("application_surface_is_enabled", {})->real, 0.0);
    EXPECT_EQ(g_AppSurface.lastEnabledWidth, 800);
    EXPECT_EQ(g_AppSurface.lastEnabledHeight, 600);

    // Switched while off: the recorded size stays.
    g_AppSurface.width = 320;
    CallBuiltin("application_surface_enable", {Num(1)});
    EXPECT_EQ(CallBuiltin("application_surface_is_enabled", {})->real, 1.0);
    EXPECT_EQ(g_AppSurface.lastEnabledWidth, 800);

    CallBuiltin("application_surface_draw_enable", {Num(0.5)});
    EXPECT_EQ(g_AppSurface.drawn, 0);
    CallBuiltin("application_surface_draw_enable", {Num(0.6)});
    EXPECT_EQ(g_AppSurface.drawn, 1);
}

TEST_F(GuiAppSurfaceBuiltinsTest, ApplicationGetPositionIsTheSurfaceRectangle)
{
    const AppSurfaceRect r = AppSurface_GetPosition();
    TestValue position = CallBuiltin("application_get_position", {});
    ASSERT_EQ(RValue_GetKind(position.get()), VALUE_ARRAY);
    ASSERT_EQ(position->pArray->Length(), 4);
    const int32_t corners[4] = {r.x1, r.y1, r.x2, r.y2};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(position->pArray->ElementAt(i)->real, corners[i]) << i;
}

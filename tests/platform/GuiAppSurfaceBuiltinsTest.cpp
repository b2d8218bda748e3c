// The GUI-layer and application-surface
// builtins, called by name as game code calls them.
#include "graphics/backend/AppSurface_State.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/drawing/Display_Gui.h"
#include "platform/window/Window_ViewPorts.h"
#include "platform/system/Builtins_Platform.h"
#include "tests/library/LibraryTestSupport.h"

#include <string>
#include <vector>

namespace {

// Sets the GUI-layer and application-surface state through builtins called by name, then checks
// what the size and position builtins answer and what g_Gui and g_AppSurface hold. The fixture
// gives the surface 800x600 and the back buffer 1024x768, so a width alone tells which of the two
// it came from. Both globals are shared with the rest of the process, so they are saved first and
// put back afterwards. Inside a test the steps depend on their order, since a call starts from the
// settings left by the one before it.
class GuiAppSurfaceBuiltinsTest : public testing::Test
{
protected:
    // The copies are taken here, before the body overwrites the globals; taken later, they would
    // make the destructor restore the test's own values.
    GuiAppSurfaceBuiltinsTest() : m_display(g_GraphicsDisplay), m_surface(g_AppSurface)
    {
        Tallow_RegisterBuiltins();
        GUI_ResetSettings();
        g_AppSurface = AppSurfaceState{};
        g_AppSurface.width = 800;
        g_AppSurface.height = 600;
        g_GraphicsDisplay.backBufferWidth = 1024;
        g_GraphicsDisplay.backBufferHeight = 768;
    }
    ~GuiAppSurfaceBuiltinsTest() override
    {
        // The GUI settings have no saved copy, so they are reset both before and after a test.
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

TEST_F(GuiAppSurfaceBuiltinsTest, GuiSizeFollowsTheSurfaceTheSetSizeOrTheBackBuffer)
{
    EXPECT_EQ(GuiWidth(), 800);
    EXPECT_EQ(GuiHeight(), 600);
    // 1280x720 matches neither the surface nor the back buffer, so the next two checks can pass
    // only through the set size.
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
    // 1024 / 3 is 341.33 and truncates to 341; 768 / 0.5 gives 1536, so a scale below 1 enlarges
    // the layer.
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
    // (-1, -1) clears the set size, so the width falls back to the surface's 800 instead of
    // staying at the back buffer's 1024.
    EXPECT_EQ(GuiWidth(), 800);
    EXPECT_EQ(g_Gui.offsetY, GUI_OFFSET_NOT_GIVEN);

    // Without the application surface the unset size is the back buffer's.
    CallBuiltin("application_surface_enable", {Num(0)});
    EXPECT_EQ(GuiWidth(), 1024);
}

TEST_F(GuiAppSurfaceBuiltinsTest, SurfaceSwitchesRecordTheSizeWhileEnabled)
{
    EXPECT_EQ(CallBuiltin("application_surface_is_enabled", {})->real, 1.0);
    // 0.5 still counts as false: a number switches on only above one half, as the draw switch
    // shows below with 0.5 and 0.6.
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
    // The expected corners come from the same state as the builtin's answer, so what is checked is
    // the array's length and its order x1, y1, x2, y2.
    const AppSurfaceRect r = AppSurface_GetPosition();
    TestValue position = CallBuiltin("application_get_position", {});
    ASSERT_EQ(RValue_GetKind(position.get()), VALUE_ARRAY);
    ASSERT_EQ(position->pArray->Length(), 4);
    const int32_t corners[4] = {r.x1, r.y1, r.x2, r.y2};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(position->pArray->ElementAt(i)->real, corners[i]) << i;
}

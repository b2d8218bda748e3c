// Events of o_view: the display set-up of the whole run (the game's two
// fonts, the 320 x 240 GUI layer, the 960 x 720 application surface and
// window) and the 320 x 240 camera of every room's view 0.
#include "game/Module/GameScripts_Code.h"
#include "game/Module/GameStrings.h"

namespace {

// The application surface and window at three times the view.
constexpr int32_t kSurfaceWidth = 960;
constexpr int32_t kSurfaceHeight = 720;

} // namespace

GAME_EVENT(o_view, Create, 0)
{
    f.Line(1); me[g_var_persistent] = true;
    f.Line(2); me[g_var_en] = f.Call(g_fn_font_add, kLatinFontFile, 6, 0, 0, 0, 0);
    f.Line(3); me[g_var_zh] = f.Call(g_fn_font_add, kChineseFontFile, 8, 0, 0, 0, 0);
    f.Line(4); f.Call(g_fn_display_reset, 0, true);
    f.Line(5); f.Call(g_fn_display_set_gui_size, kViewWidth, kViewHeight);
    f.Line(6); f.Call(g_fn_surface_resize, me[g_var_application_surface], kSurfaceWidth, kSurfaceHeight);
    f.Line(7); me[g_var_alarm][0] = 1;
}

GAME_EVENT(o_view, Alarm, 0)
{
    f.Line(1); f.Call(g_fn_window_set_size, kSurfaceWidth, kSurfaceHeight);
    f.Line(2); me[g_var_alarm][1] = 2;
}

GAME_EVENT(o_view, Other, 4)
{
    f.Line(1); me[g_var_view_enabled] = true;
    f.Line(2); me[g_var_view_visible][0] = true;
    f.Line(3); f.Call(g_fn_camera_set_view_size, me[g_var_view_camera][0], kViewWidth, kViewHeight);
}

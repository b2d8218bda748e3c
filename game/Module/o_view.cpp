// Events of o_view: the display set-up of the whole run (the game's two
// fonts, the 320 x 240 GUI layer, the 960 x 720 application surface and
// window) and the 320 x 240 camera of every room's view 0.
#include "game/Module/GameScripts_Code.h"

#include "game/Module/GameString.h"
#include "runtime/Code/ScopedValue.h"

namespace {

const GameString kLatinFontFile("dat1");
const GameString kChineseFontFile("dat2");

// The game view, and the application surface and window at three times it.
constexpr double kViewWidth = 320;
constexpr double kViewHeight = 240;
constexpr double kSurfaceWidth = 960;
constexpr double kSurfaceHeight = 720;

// The result of font_add(file, size, 0, 0, 0, 0) goes into the variable.
void AddFont(ZqObjectBase* self, ZqObjectBase* other, const VariableSlotRecord& variable, const GameString& file,
             double size)
{
    ScopedValue font;
    const RValue points = GameCall_Real(size), zero = GameCall_Real(0);
    GameCall_Builtin(self, other, &font.value, g_fn_font_add, {&file.Value(), &points, &zero, &zero, &zero, &zero});
    GameCall_SetVar(self, variable, &font.value);
}

void SetAlarm(ZqObjectBase* self, int32_t alarm, double steps)
{
    const RValue value = GameCall_Real(steps);
    GameCall_SetBuiltinAt(self, g_var_alarm, alarm, &value);
}

} // namespace

void tsl_Object_o_view_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFrame frame("tsl_Object_o_view_Create_0", self);
    ScopedValue ignored;
    frame.Line(1);
    const RValue yes = GameCall_Bool(true);
    GameCall_SetBuiltin(self, g_var_persistent, &yes);
    frame.Line(2);
    AddFont(self, other, g_var_en, kLatinFontFile, 6);
    frame.Line(3);
    AddFont(self, other, g_var_zh, kChineseFontFile, 8);
    frame.Line(4);
    const RValue noAntialiasing = GameCall_Real(0);
    GameCall_Builtin(self, other, &ignored.value, g_fn_display_reset, {&noAntialiasing, &yes});
    frame.Line(5);
    const RValue guiWidth = GameCall_Real(kViewWidth), guiHeight = GameCall_Real(kViewHeight);
    GameCall_Builtin(self, other, &ignored.value, g_fn_display_set_gui_size, {&guiWidth, &guiHeight});
    frame.Line(6);
    ScopedValue surface;
    GameCall_GetBuiltin(self, g_var_application_surface, &surface.value);
    const RValue width = GameCall_Real(kSurfaceWidth), height = GameCall_Real(kSurfaceHeight);
    GameCall_Builtin(self, other, &ignored.value, g_fn_surface_resize, {&surface.value, &width, &height});
    frame.Line(7);
    SetAlarm(self, 0, 1);
}

void tsl_Object_o_view_Alarm_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFrame frame("tsl_Object_o_view_Alarm_0", self);
    frame.Line(1);
    ScopedValue ignored;
    const RValue width = GameCall_Real(kSurfaceWidth), height = GameCall_Real(kSurfaceHeight);
    GameCall_Builtin(self, other, &ignored.value, g_fn_window_set_size, {&width, &height});
    frame.Line(2);
    SetAlarm(self, 1, 2);
}

void tsl_Object_o_view_Alarm_1(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFrame frame("tsl_Object_o_view_Alarm_1", self);
    frame.Line(1);
    ScopedValue ignored;
    GameCall_Builtin(self, other, &ignored.value, g_fn_window_center, {});
}

void tsl_Object_o_view_Step_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFrame frame("tsl_Object_o_view_Step_0", self);
    frame.Line(1);
    ScopedValue ignored;
    tsl_Script_window_size(self, other, &ignored.value, 0, nullptr);
}

void tsl_Object_o_view_Other_4(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFrame frame("tsl_Object_o_view_Other_4", self);
    const RValue yes = GameCall_Bool(true);
    frame.Line(1);
    GameCall_SetBuiltin(self, g_var_view_enabled, &yes);
    frame.Line(2);
    GameCall_SetBuiltinAt(self, g_var_view_visible, 0, &yes);
    frame.Line(3);
    ScopedValue camera, ignored;
    GameCall_GetBuiltinAt(self, g_var_view_camera, 0, &camera.value);
    const RValue width = GameCall_Real(kViewWidth), height = GameCall_Real(kViewHeight);
    GameCall_Builtin(self, other, &ignored.value, g_fn_camera_set_view_size, {&camera.value, &width, &height});
}

// The object has no Draw GUI work of its own; the event stays empty.
void tsl_Object_o_view_Draw_64(ZqObjectBase*, ZqObjectBase*) {}

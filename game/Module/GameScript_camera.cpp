// The functions of the script file "camera": the view of camera 0 (its left
// edge, top edge and position) and keeping a character inside it.
#include "game/Module/GameScripts_Code.h"

#include "runtime/Code/ScopedValue.h"
#include "runtime/Code/ValueOperators.h"
#include "runtime/Code/ZqObjectBase.h"

namespace {

// The game's view is this many pixels wide.
constexpr double kViewWidth = 320;

// out := element 0 of view_camera.
void ViewCamera(ZqObjectBase* self, RValue* out)
{
    GameCall_GetBuiltinAt(self, g_var_view_camera, 0, out);
}

} // namespace

RValue* tsl_Script_cam_set_pos(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_cam_set_pos", self, result);
    frame.Line(2);
    ScopedValue camera, ignored;
    ViewCamera(self, &camera.value);
    GameCall_Builtin(self, other, &ignored.value, g_fn_camera_set_view_pos,
                     {&camera.value, GameCall_Arg(argc, argv, 0), GameCall_Arg(argc, argv, 1)});
    return result;
}

RValue* tsl_Script_cam_y_add(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_cam_y_add", self, result);
    frame.Line(5);
    ScopedValue camera, left, top, ignored;
    ViewCamera(self, &camera.value);
    tsl_Script_cam_x(self, other, &left.value, 0, nullptr);
    tsl_Script_cam_y(self, other, &top.value, 0, nullptr);
    RValue_AddAssign(&top.value, GameCall_Arg(argc, argv, 0));
    GameCall_Builtin(self, other, &ignored.value, g_fn_camera_set_view_pos, {&camera.value, &left.value, &top.value});
    return result;
}

RValue* tsl_Script_cam_x(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_cam_x", self, result);
    frame.Line(8);
    ScopedValue camera;
    ViewCamera(self, &camera.value);
    return GameCall_Builtin(self, other, result, g_fn_camera_get_view_x, {&camera.value});
}

RValue* tsl_Script_cam_y(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_cam_y", self, result);
    frame.Line(11);
    ScopedValue camera;
    ViewCamera(self, &camera.value);
    return GameCall_Builtin(self, other, result, g_fn_camera_get_view_y, {&camera.value});
}

RValue* tsl_Script_x_in_cam(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_x_in_cam", self, result);
    frame.Line(14);
    ScopedValue cx, low, high, x, clamped;
    tsl_Script_cam_x(self, other, &cx.value, 0, nullptr);
    const RValue* margin = GameCall_Arg(argc, argv, 0);
    frame.Line(15);
    RValue_Add(&low.value, &cx.value, margin);
    RValue width = GameCall_Real(kViewWidth);
    RValue_Add(&high.value, &cx.value, &width);
    RValue_SubAssign(&high.value, margin);
    GameCall_GetBuiltin(self, g_var_x, &x.value);
    GameCall_Builtin(self, other, &clamped.value, g_fn_clamp, {&x.value, &low.value, &high.value});
    GameCall_SetBuiltin(self, g_var_x, &clamped.value);
    frame.Line(16);
    GameCall_GetBuiltin(self, g_var_x, &x.value);
    if (GameCall_Equal(&x.value, &low.value)) {
        frame.Line(17);
        RValue left = GameCall_Real(1);
        RValue_Assign(result, &left);
        return result;
    }
    if (GameCall_Equal(&x.value, &high.value)) {
        frame.Line(19);
        RValue right = GameCall_Real(-1);
        RValue_Assign(result, &right);
        return result;
    }
    frame.Line(21);
    RValue inside = GameCall_Real(0);
    RValue_Assign(result, &inside);
    return result;
}

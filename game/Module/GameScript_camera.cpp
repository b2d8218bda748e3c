// The functions of the script file "camera": the view of camera 0 (its left
// edge, top edge and position) and keeping a character inside it.
#include "game/Module/GameScripts_Code.h"

namespace {

// The game's view is this many pixels wide.
constexpr double kViewWidth = 320;

} // namespace

RValue* tsl_Script_cam_set_pos(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFunction f(CODE_Script_cam_set_pos, self, other, result, argc, argv);
    auto& me = f.me;
    const GameArgument x = f.Arg(0), y = f.Arg(1);
    f.Line(2); f.Call(g_fn_camera_set_view_pos, me[g_var_view_camera][0], x, y);
    return f.Return();
}

RValue* tsl_Script_cam_y_add(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFunction f(CODE_Script_cam_y_add, self, other, result, argc, argv);
    auto& me = f.me;
    const GameArgument dy = f.Arg(0);
    f.Line(5); f.Call(g_fn_camera_set_view_pos, me[g_var_view_camera][0], f.Script(tsl_Script_cam_x), f.Script(tsl_Script_cam_y) + dy);
    return f.Return();
}

RValue* tsl_Script_cam_x(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFunction f(CODE_Script_cam_x, self, other, result, argc, argv);
    auto& me = f.me;
    f.Line(8); return f.Return(f.Call(g_fn_camera_get_view_x, me[g_var_view_camera][0]));
}

RValue* tsl_Script_cam_y(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFunction f(CODE_Script_cam_y, self, other, result, argc, argv);
    auto& me = f.me;
    f.Line(11); return f.Return(f.Call(g_fn_camera_get_view_y, me[g_var_view_camera][0]));
}

// The left edge is tested first; equality is the runtime's, with its epsilon.
RValue* tsl_Script_x_in_cam(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFunction f(CODE_Script_x_in_cam, self, other, result, argc, argv);
    auto& me = f.me;
    const GameArgument margin = f.Arg(0);
    f.Line(14); const GameValue cx = f.Script(tsl_Script_cam_x);
    f.Line(15); me[g_var_x] = f.Call(g_fn_clamp, me[g_var_x], cx + margin, cx + kViewWidth - margin);
    f.Line(16); if (me[g_var_x] == cx + margin) {
        f.Line(17); return f.Return(1);
    } else if (me[g_var_x] == cx + kViewWidth - margin) {
        f.Line(19); return f.Return(-1);
    }
    f.Line(21); return f.Return(0);
}

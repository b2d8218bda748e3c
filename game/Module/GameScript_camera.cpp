// The functions of the script file "camera": the view of camera 0 (its left
// edge, top edge and position) and keeping a character inside it.
#include "game/Module/GameScripts_Code.h"

GAME_SCRIPT(cam_set_pos)
{
    const GameArgument x = f.Arg(0), y = f.Arg(1);
    f.Line(2); f.Call(g_fn_camera_set_view_pos, me[g_var_view_camera][0], x, y);
    return f.Return();
}

GAME_SCRIPT(cam_y_add)
{
    const GameArgument dy = f.Arg(0);
    f.Line(5); f.Call(g_fn_camera_set_view_pos, me[g_var_view_camera][0], f.Script(tsl_Script_cam_x), f.Script(tsl_Script_cam_y) + dy);
    return f.Return();
}

// The left edge is tested first; equality is the runtime's, with its epsilon.
GAME_SCRIPT(x_in_cam)
{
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

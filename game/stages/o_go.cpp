// Events of o_go: the GO prompt that shows where the scroll is released. It
// keeps its place on the screen, sounds at the end of each cycle of its
// animation and leaves after the third.
#include "game/stages/Stages_Code.h"

namespace {

constexpr int32_t kScreenX = 256;
constexpr int32_t kCycles = 3;

} // namespace

GAME_EVENT(o_go, Create, 0)
{
    f.Line(1); me[g_var_depth] = -500;
    f.Line(2); me[g_var_image_speed] = 0.06;
    f.Line(3); me[g_var_x] = f.Script(tsl_Script_cam_x) + kScreenX;
    f.Line(4); me[g_var_y] = 64;
    f.Line(5); me[g_var_step] = 0;
}

GAME_EVENT(o_go, Step, 2)
{
    f.Line(1); me[g_var_x] = f.Script(tsl_Script_cam_x) + kScreenX;
}

// Animation end.
GAME_EVENT(o_go, Other, 7)
{
    f.Line(1); f.Script(tsl_Script_play_sound, SND_cycle, 3);
    f.Line(2); me[g_var_step] += 1;
    f.Line(3); if (me[g_var_step] >= kCycles) f.Call(g_fn_instance_destroy);
}

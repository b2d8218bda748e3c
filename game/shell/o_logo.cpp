// Events of o_logo and the methods they declare: the boot logo, which makes
// the three persistent controllers once and shows itself for 200 steps
// before the title.
#include "game/shell/Shell_Code.h"

namespace {

// The alarm stage counts the alarms down in index order, so an alarm that a
// lower-numbered alarm sets is lowered once in the very step that sets it:
// one step more on each link keeps the chain at 60, 60 and 80 steps, and the
// title at 200 steps after the start.
constexpr int32_t kSameStepCount = 1;

} // namespace

GAME_EVENT(o_logo, Create, 0)
{
    f.Line(1); f.Call(g_fn_randomize);
    f.Line(2); me[g_var_y] = 48;
    f.Line(3); me[g_var_image_xscale] = 0.3;
    f.Line(4); me[g_var_image_yscale] = 0.3;
    f.Line(5); f.Script(tsl_Script_create, 0, 0, OBJ_o_input);
    f.Line(6); f.Script(tsl_Script_create, 0, 0, OBJ_o_game);
    f.Line(7); f.Script(tsl_Script_create, 0, 0, OBJ_o_audio);
    f.Line(8); me[g_var_alarm][0] = 60;
}

GAME_EVENT(o_logo, Alarm, 0)
{
    f.Line(1); f.me[g_var_alarm][1] = 60 + kSameStepCount;
}

GAME_EVENT(o_logo, Alarm, 1)
{
    f.Line(1); f.me[g_var_alarm][2] = 80 + kSameStepCount;
}

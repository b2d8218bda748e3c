// Events of o_item00a: the weapon a knocked-down hero loses. It pops up,
// spins and falls onto the hero's depth line, then blinks there for 40
// steps and vanishes; it cannot be picked up again.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_item00a, Create, 0)
{
    f.Line(1); me[g_var_xspd] = 0;
    f.Line(2); me[g_var_yspd] = -2.4;
    f.Line(3); me[g_var_step] = 0;
    f.Line(4); me[g_var_grav] = 0.2;
    f.Line(5); me[g_var_init] = f.Method(CODE_Script_init_tsl_Object_o_item00a_Create_0);
}

// init(by, xspd): the depth line it lands on and its drift.
GAME_METHOD(init, o_item00a, Create, 0)
{
    const GameArgument by = f.Arg(0), xspd = f.Arg(1);
    f.Line(1); me[g_var_by] = by;
    f.Line(2); me[g_var_depth] = -me[g_var_by];
    f.Line(3); me[g_var_xspd] = xspd;
    return f.Return();
}

GAME_EVENT(o_item00a, Step, 0)
{
    f.Line(1); if (me[g_var_step] == 0) {
        f.Line(2); me[g_var_x] += me[g_var_xspd];
        f.Line(3); me[g_var_image_angle] += 20;
        f.Line(4); if (Combat_Fall(f)) {
            f.Line(5); me[g_var_step] = 1;
            f.Line(6); me[g_var_alarm][0] = 40;
            f.Line(7); me[g_var_image_angle] = 0;
        }
    }
}

GAME_EVENT(o_item00a, Draw, 0)
{
    f.Line(1); if (me[g_var_step] == 0 || f.Script(tsl_Script_less_time, 4, 2)) {
        f.Line(2); f.Call(g_fn_draw_self);
    }
}

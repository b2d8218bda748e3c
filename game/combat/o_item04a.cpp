// Events of o_item04a: what a dying enemy drops. It pops up, falls onto the
// enemy's depth line and becomes the pickup in item where it lands. Its
// children change only item.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_item04a, Create, 0)
{
    f.Line(1); me[g_var_xspd] = 0;
    f.Line(2); me[g_var_yspd] = -2;
    f.Line(3); me[g_var_grav] = 0.2;
    f.Line(4); me[g_var_item] = 127;
}

GAME_EVENT(o_item04a, Step, 0)
{
    f.Line(1); me[g_var_x] += me[g_var_xspd];
    f.Line(2); if (Combat_Fall(f)) {
        f.Line(3); f.Script(tsl_Script_create, me[g_var_x], me[g_var_y], me[g_var_item]);
        f.Line(4); f.Call(g_fn_instance_destroy);
    }
}

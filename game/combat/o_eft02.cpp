// Events of o_eft02, the hit spark: shaken up to 2 pixels either way, it
// plays its animation once.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_eft02, Create, 0)
{
    f.Line(1); me[g_var_x] += f.Call(g_fn_random_range, -2, 2);
    f.Line(2); me[g_var_y] += f.Call(g_fn_random_range, -2, 2);
    f.Line(3); me[g_var_image_speed] = 0.2;
}

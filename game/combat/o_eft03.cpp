// Events of o_eft03: a piece that glides forward and up for 18 steps; one
// turned upside down rises more slowly.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_eft03, Create, 0)
{
    f.Line(1); f.me[g_var_alarm][0] = 18;
}

GAME_EVENT(o_eft03, Step, 0)
{
    f.Line(1); me[g_var_x] += me[g_var_image_xscale] * 5;
    f.Line(2); if (me[g_var_image_yscale] > 0) {
        f.Line(3); me[g_var_y] -= 1;
    } else {
        f.Line(5); me[g_var_y] -= 0.6;
    }
}

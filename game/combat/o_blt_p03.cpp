// Events of o_blt_p03: a projectile that slows to 85 percent of its speed
// each step and may climb or sink by yspd while its shadow keeps to the
// launch line; drawn with a red copy of its first frame.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_p03, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    Combat_Launch(f, {.sound = {3, 22}, .alarm = {2, 20}, .numbers = {{4, g_var_sfx, 20}, {5, g_var_kind, 0}, {6, g_var_spd, 8}, {7, g_var_yspd, 0}}});
}

GAME_EVENT(o_blt_p03, Step, 0)
{
    f.Line(1); Combat_Fly(f);
    f.Line(2); me[g_var_spd] = f.Call(g_fn_lerp, me[g_var_spd], 0, 0.15);
    f.Line(3); me[g_var_y] += me[g_var_yspd];
    f.Line(4); f.Call(g_fn_event_inherited);
}

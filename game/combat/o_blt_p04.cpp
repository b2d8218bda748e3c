// Events of o_blt_p04: a projectile that holds the frame its launcher chose
// and flies 20 steps through its victims; drawn with a red copy of that
// frame.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_p04, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    Combat_Launch(f, {.sound = {4, 22}, .alarm = {3, 20}, .imageSpeed = {2, 0}, .numbers = {{5, g_var_sfx, 20}, {6, g_var_kind, 1}, {7, g_var_spd, 5}, {8, g_var_dis, 8}}});
}

GAME_EVENT(o_blt_p04, Step, 0)
{
    f.Line(1); Combat_Fly(f);
    f.Line(2); f.Call(g_fn_event_inherited);
}

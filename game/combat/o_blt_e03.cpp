// Events of o_blt_e03: a fireball that flies 20 steps at 6 pixels a step;
// hero attacks pass through it.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_e03, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    Combat_Launch(f, {.sound = {6, 35}, .alarm = {3, 20}, .imageSpeed = {2, 0.3}, .numbers = {{4, g_var_spd, 6}, {5, g_var_dis, 8}}});
}

GAME_EVENT(o_blt_e03, Step, 0)
{
    f.Line(1); Combat_Fly(f);
    f.Line(2); f.Call(g_fn_event_inherited);
}

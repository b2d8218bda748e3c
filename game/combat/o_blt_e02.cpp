// Events of o_blt_e02: a fast projectile at 7 pixels a step, straight ahead
// at its launch height; hero attacks on its depth line knock it out.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_e02, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    Combat_Launch(f, {.sound = {2, 34}, .imageSpeed = {4, 0.3}, .numbers = {{3, g_var_spd, 7}}});
}

GAME_EVENT(o_blt_e02, Step, 0)
{
    f.Line(1); Combat_Fly(f);
    f.Line(2); f.Call(g_fn_event_inherited);
}

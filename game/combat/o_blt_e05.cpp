// Events of o_blt_e05: the ground blast at the end of the volley chain; it
// stands for one run of its animation.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_e05, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    Combat_Launch(f, {.sound = {4, 1}, .priority = 3, .imageSpeed = {2, 0.5}, .numbers = {{3, g_var_dis, 9}}});
}

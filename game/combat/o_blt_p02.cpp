// Events of o_blt_p02: a thrown weapon that flies through its victims,
// leaving a spark on each, until it is off camera.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_p02, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    Combat_Launch(f, {.sound = {2, 3}, .numbers = {{3, g_var_spd, 6}, {4, g_var_sfx, 0}, {5, g_var_kind, 0}}});
}

GAME_EVENT(o_blt_p02, Step, 0)
{
    f.Line(1); Combat_Fly(f);
    f.Line(2); f.Call(g_fn_event_inherited);
}

// Events of o_blt_e01: a thrown weapon at 4.5 pixels a step, straight ahead
// at its launch height; hero attacks on its depth line knock it out.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_e01, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_play_sound, 3, 2);
    f.Line(3); me[g_var_spd] = 4.5;
}

GAME_EVENT(o_blt_e01, Step, 0)
{
    f.Line(1); Combat_Fly(f);
    f.Line(2); f.Call(g_fn_event_inherited);
}

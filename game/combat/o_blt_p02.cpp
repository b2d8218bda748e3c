// Events of o_blt_p02: a thrown weapon that flies through its victims,
// leaving a spark on each, until it is off camera.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_p02, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_play_sound, 3, 2);
    f.Line(3); me[g_var_spd] = 6;
    f.Line(4); me[g_var_sfx] = 0;
    f.Line(5); me[g_var_kind] = 0;
}

GAME_EVENT(o_blt_p02, Step, 0)
{
    f.Line(1); Combat_Fly(f);
    f.Line(2); f.Call(g_fn_event_inherited);
}

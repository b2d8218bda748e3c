// Events of o_blt_e03: a fireball that flies 20 steps at 6 pixels a step;
// hero attacks pass through it.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_e03, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); me[g_var_image_speed] = 0.3;
    f.Line(3); me[g_var_alarm][0] = 20;
    f.Line(4); me[g_var_spd] = 6;
    f.Line(5); me[g_var_dis] = 8;
    f.Line(6); f.Script(tsl_Script_play_sound, 35, 2);
}

GAME_EVENT(o_blt_e03, Step, 0)
{
    f.Line(1); Combat_Fly(f);
    f.Line(2); f.Call(g_fn_event_inherited);
}

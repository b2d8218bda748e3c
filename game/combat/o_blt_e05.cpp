// Events of o_blt_e05: the ground blast at the end of the volley chain; it
// stands for one run of its animation.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_e05, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); me[g_var_image_speed] = 0.5;
    f.Line(3); me[g_var_dis] = 9;
    f.Line(4); f.Script(tsl_Script_play_sound, 1, 3);
}

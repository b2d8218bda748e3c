// Events of o_blt_p04: a projectile that holds the frame its launcher chose
// and flies 20 steps through its victims; drawn with a red copy of that
// frame.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_p04, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); me[g_var_image_speed] = 0;
    f.Line(3); me[g_var_alarm][0] = 20;
    f.Line(4); f.Script(tsl_Script_play_sound, 22, 2);
    f.Line(5); me[g_var_sfx] = 20;
    f.Line(6); me[g_var_kind] = 1;
    f.Line(7); me[g_var_spd] = 5;
    f.Line(8); me[g_var_dis] = 8;
}

GAME_EVENT(o_blt_p04, Step, 0)
{
    f.Line(1); Combat_Fly(f);
    f.Line(2); f.Call(g_fn_event_inherited);
}

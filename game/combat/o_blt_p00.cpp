// Events of o_blt_p00, Tarren's fireball: 20 steps at 5 pixels a step,
// ended by the first thing it strikes with an impact burst (object 124)
// facing its flight.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_p00, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    Combat_Launch(f, {.sound = {7, SND_launch}, .alarm = {3, 20}, .imageSpeed = {2, 0.3}, .numbers = {{4, g_var_kind, 0}, {5, g_var_spd, 5}, {6, g_var_sfx, 20}}});
}

GAME_EVENT(o_blt_p00, Step, 0)
{
    f.Line(1); Combat_Fly(f);
    f.Line(2); f.Call(g_fn_event_inherited);
}

// The impact: whoever was struck wrote ex and ed.
GAME_EVENT(o_blt_p00, Other, 10)
{
    f.Line(1); const GameValue e = f.Script(tsl_Script_create, me[g_var_ex], me[g_var_y], OBJ_o_eft01);
    f.Line(2); e[g_var_image_xscale] = me[g_var_image_xscale];
    f.Line(3); e[g_var_depth] = me[g_var_ed];
    f.Line(4); f.Call(g_fn_instance_destroy);
}

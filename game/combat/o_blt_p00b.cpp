// Events of o_blt_p00b: the large projectile, which grows to twice its size
// in its first steps and flies through everything it strikes. Its alarm has
// no event of its own, so it ends only off camera.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_p00b, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    Combat_Launch(f, {.alarm = {2, 16}, .numbers = {{3, g_var_kind, 2}, {4, g_var_spd, 8}, {5, g_var_sfx, 32}, {6, g_var_dis, 12}}});
}

GAME_EVENT(o_blt_p00b, Step, 0)
{
    f.Line(1); const GameValue s = f.Call(g_fn_sign, me[g_var_image_xscale]);
    f.Line(2); me[g_var_x] += s * me[g_var_spd];
    f.Line(3); if (me[g_var_image_yscale] < 2) {
        f.Line(4); me[g_var_image_xscale] += s * 0.4;
        f.Line(5); me[g_var_image_yscale] += 0.4;
    }
    f.Line(7); Combat_RemoveOffCamera(f);
}

GAME_EVENT(o_blt_p00b, Other, 10)
{
}

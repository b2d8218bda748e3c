// Events of o_blt_p05: a spinning projectile that flies through its victims
// until it is off camera; only its drawing turns, not its mask.
#include "game/combat/CombatShared.h"

GAME_EVENT(o_blt_p05, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    Combat_Launch(f, {.sound = {2, 22}, .numbers = {{3, g_var_spd, 6}, {4, g_var_sfx, 20}, {5, g_var_kind, 0}, {6, g_var_angle, 0}}});
}

GAME_EVENT(o_blt_p05, Step, 0)
{
    f.Line(1); Combat_Fly(f);
    f.Line(2); me[g_var_angle] += me[g_var_image_xscale] * 20;
    f.Line(3); f.Call(g_fn_event_inherited);
}

GAME_EVENT(o_blt_p05, Draw, 0)
{
    f.Line(1); f.Call(g_fn_draw_sprite_ext, me[g_var_sprite_index], 0, me[g_var_x], me[g_var_y], me[g_var_image_xscale], 1, me[g_var_angle], kColorWhite, 1);
    f.Line(2); f.Call(g_fn_draw_set_alpha, 0.4);
    f.Line(3); Combat_SmallShadow(f);
    f.Line(4); f.Call(g_fn_draw_set_alpha, 1);
}

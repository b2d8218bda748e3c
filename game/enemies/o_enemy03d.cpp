// Events of o_enemy03d and the methods they declare: "G.Voskar", the
// family 03 fighter whose rush is aimed at where its target stands on the
// floor, at most 30 degrees off the horizontal.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

GAME_EVENT(o_enemy03d, Create, 0)
{
    CreateFighter(f, kGVoskar, {.name = 4, .hp = {2, 120}, .walk = {6, 0.95, 0.75}, .numbers = {{3, g_var_ap, 13}, {5, g_var_stand_tm, 18}}});
}

// The rush keeps the facing of the back-off, so its hitbox strikes that
// way even when the aim runs the other.
GAME_METHOD(rush_start, o_enemy03d, Other, 10)
{
    f.Line(3); me[g_var_dir] = f.Call(g_fn_point_direction, me[g_var_x], me[g_var_by], me[g_var_tag][g_var_x], me[g_var_tag][g_var_by]);
    f.Line(4); if (me[g_var_dir] > 30 && me[g_var_dir] <= 90) me[g_var_dir] = 30;
    else if (me[g_var_dir] > 90 && me[g_var_dir] < 150) me[g_var_dir] = 150;
    else if (me[g_var_dir] > 210 && me[g_var_dir] <= 270) me[g_var_dir] = 210;
    else if (me[g_var_dir] > 270 && me[g_var_dir] < 330) me[g_var_dir] = 330;
    f.Line(8); me[g_var_xspd] = f.Call(g_fn_lengthdir_x, 4, me[g_var_dir]);
    f.Line(9); me[g_var_yspd] = f.Call(g_fn_lengthdir_y, 4, me[g_var_dir]);
    f.Line(10); me[g_var_act_time] = 40;
    f.Line(11); f.Script(tsl_Script_play_sound, 21, 3);
    f.Line(12); f.Script(tsl_Script_act_hitbox, 5, -19, 43, me[g_var_ap] + 10, 20, 1, me[g_var_aydis] + 2, 1);
    return f.Return();
}

// A back-off whose target was dropped ends standing, not rushing.
GAME_EVENT(o_enemy03d, Other, 12)
{
    f.Line(1); if (me[g_var_anim] != kWalk3) {
        f.Call(g_fn_event_inherited);
        return;
    }
    f.Line(2); me[g_var_act_time] -= 1;
    f.Line(3); if (me[g_var_act_time] <= 0) f.Script(tsl_Script_anim_switch, me[g_var_tag] ? kRush : kStand);
    Move(f, true);
}

// Events of o_enemy01a and the methods they declare: the family 01 fighter
// "Pella". Quicker than family 00, it walks at a hero straight from its
// waiting states and punches with a single short jab.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

GAME_EVENT(o_enemy01a, Create, 0)
{
    CreateFighter(f, kPella, {.mask = {2, 11}, .name = 4, .hp = {5, 40}, .walk = {9, 1.2, 1}, .user = 14, .numbers = {{3, g_var_head, 1}, {6, g_var_atk_dis, 25}, {7, g_var_stand_tm, 20}, {8, g_var_walk_tm, 160}, {13, g_var_ap, 5}}});
    f.Line(16); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy01a_Create_0);
}

// Placed in plain sight, facing left, hittable.
GAME_METHOD(wait2_start, o_enemy01a, Other, 10)
{
    f.Line(3); me[g_var_image_xscale] = -1;
    f.Line(4); me[g_var_miss] = 0;
    f.Line(5); me[g_var_visible] = true;
    return f.Return();
}

// Placed 4 pixels up and left unhittable until it wakes.
GAME_METHOD(wait3_start, o_enemy01a, Other, 10)
{
    f.Line(8); me[g_var_image_xscale] = -1;
    f.Line(9); me[g_var_y] -= 4;
    f.Line(10); me[g_var_visible] = true;
    f.Line(11); me[g_var_by] = me[g_var_y];
    return f.Return();
}

// The jab strikes for the whole of its one frame.
GAME_METHOD(punch_start, o_enemy01a, Other, 10)
{
    Halt(f);
    f.Line(16); f.Script(tsl_Script_act_hitbox, 10, -16, 36, me[g_var_ap], 20, 0, me[g_var_aydis], 1);
    return f.Return();
}

GAME_METHOD(punch_update, o_enemy01a, Other, 10)
{
    f.Line(19); f.Script(tsl_Script_deact_hitbox);
    f.Line(20); f.Script(tsl_Script_anim_switch, kStand);
    return f.Return();
}

GAME_EVENT(o_enemy01a, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kWait2, f.Struct(g_var____struct___121, CODE_Script____struct___121_tsl_Object_o_enemy01a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6)}, {g_var_start, me[g_var_wait2_start]}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWait3, f.Struct(g_var____struct___122, CODE_Script____struct___122_tsl_Object_o_enemy01a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(7)}, {g_var_start, me[g_var_wait3_start]}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___123, CODE_Script____struct___123_tsl_Object_o_enemy01a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(8, 9, 10, 11)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kWalk2, f.Struct(g_var____struct___124, CODE_Script____struct___124_tsl_Object_o_enemy01a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(8, 9, 10, 11)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_walk2_start]}}));
    f.Line(6); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___125, CODE_Script____struct___125_tsl_Object_o_enemy01a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(12)}, {g_var_time, f.Array(10)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kDown, f.Struct(g_var____struct___126, CODE_Script____struct___126_tsl_Object_o_enemy01a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(13)}, {g_var_start, me[g_var_down_start]}}));
}

// The family walks at a hero straight from its waiting states.
GAME_EVENT(o_enemy01a, Other, 12)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) WaitInView(f);
    else if (anim == kWait2) { if (WakeNear(f)) f.CallValue(me[g_var_walk]); }
    else if (anim == kWait3) WaitRaised(f, kWalk);
    else if (anim == kStand) Stand(f, kPunch);
    else if (anim == kWalk) Walk(f);
    else if (anim == kWalk2) Walk2(f);
    Move(f);
}

GAME_EVENT(o_enemy01a, Other, 13)
{
    f.Line(1); if (Land(f, kDown, kSquat, false)) return;
    f.Line(8); f.Call(g_fn_event_inherited);
}

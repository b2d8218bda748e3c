// Events of o_enemy00a and the methods they declare: the family 00 fighter
// "Darro". It waits hidden, in plain sight or raised, walks at a hero
// (now and then looping to the hero's far side first), pauses in reach and
// throws one punch.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

GAME_EVENT(o_enemy00a, Create, 0)
{
    CreateFighter(f, kDarro, {.mask = {2, 11}, .name = 4, .hp = {5, 50}, .walk = {7, 0.8, 0.6}, .user = 12, .numbers = {{3, g_var_head, 0}, {6, g_var_atk_dis, 24}, {11, g_var_ap, 6}}});
    f.Line(14); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy00a_Create_0);
}

// The waiting, walking and falling starts are those of family 01, the
// punch's start that of family 02: the same steps serve both.
GAME_EVENT(o_enemy00a, Other, 10)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); me[g_var_wait2_start] = f.Method(CODE_Script_wait2_start_tsl_Object_o_enemy01a_Other_10);
    f.Line(7); me[g_var_wait3_start] = f.Method(CODE_Script_wait3_start_tsl_Object_o_enemy01a_Other_10);
    f.Line(13); me[g_var_punch_start] = f.Method(CODE_Script_punch_start_tsl_Object_o_enemy02a_Other_10);
    f.Line(17); me[g_var_punch_update] = f.Method(CODE_Script_punch_update_tsl_Object_o_enemy00a_Other_10);
    f.Line(27); me[g_var_walk_start] = f.Method(CODE_Script_walk_start_tsl_Object_o_enemy01a_Other_10);
    f.Line(30); me[g_var_walk2_start] = f.Method(CODE_Script_walk2_start_tsl_Object_o_enemy01a_Other_10);
    f.Line(34); me[g_var_down_start] = f.Method(CODE_Script_down_start_tsl_Object_o_enemy01a_Other_10);
}

GAME_EVENT(o_enemy00a, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kWait2, f.Struct(g_var____struct___21, CODE_Script____struct___21_tsl_Object_o_enemy00a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6)}, {g_var_start, me[g_var_wait2_start]}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWait3, f.Struct(g_var____struct___22, CODE_Script____struct___22_tsl_Object_o_enemy00a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(7)}, {g_var_start, me[g_var_wait3_start]}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___23, CODE_Script____struct___23_tsl_Object_o_enemy00a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(8, 9, 10, 11)}, {g_var_time, f.Array(14, 28, 42, 56)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kWalk2, f.Struct(g_var____struct___24, CODE_Script____struct___24_tsl_Object_o_enemy00a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(8, 9, 10, 11)}, {g_var_time, f.Array(14, 28, 42, 56)}, {g_var_start, me[g_var_walk2_start]}}));
    f.Line(6); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___25, CODE_Script____struct___25_tsl_Object_o_enemy00a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(12, 13, 12)}, {g_var_time, f.Array(8, 16, 22)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kDown, f.Struct(g_var____struct___26, CODE_Script____struct___26_tsl_Object_o_enemy00a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(14)}, {g_var_start, me[g_var_down_start]}}));
}

GAME_EVENT(o_enemy00a, Other, 12)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) WaitInView(f);
    else if (anim == kWait2) { if (WakeNear(f)) f.Script(tsl_Script_anim_switch, kStand); }
    else if (anim == kWait3) WaitRaised(f, kStand);
    else if (anim == kStand) Stand(f, kPunch);
    else if (anim == kWalk) Walk(f);
    else if (anim == kWalk2) Walk2(f);
    Move(f);
}

// The fall-in lands in a crouch; the shared states fly as the parent says.
GAME_EVENT(o_enemy00a, Other, 13)
{
    f.Line(1); if (Land(f, kDown, kSquat, false)) return;
    f.Line(8); f.Call(g_fn_event_inherited);
}

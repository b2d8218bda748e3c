// Events of o_enemy02a and the methods they declare: the family 02 fighter
// "Tovik". It guards some blows while standing or walking, its punch knocks
// down, and it lies in ambush out of sight to fall on a passing hero.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

// The slide of a guard starts this fast and keeps this share of its speed
// each step.
constexpr double kGuardPush = 6;
constexpr double kGuardFade = 0.16;

} // namespace

GAME_EVENT(o_enemy02a, Create, 0)
{
    CreateFighter(f, kTovik, {.mask = {2, 59}, .name = 4, .hp = {5, 80}, .walk = {8, 0.9, 0.7}, .user = 14, .numbers = {{3, g_var_head, 2}, {6, g_var_atk_dis, 28}, {7, g_var_stand_tm, 15}, {12, g_var_ap, 14}, {13, g_var_guard_rate, 18}}});
    f.Line(16); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy02a_Create_0);
    f.Line(19); me[g_var_defend_action] = f.Method(CODE_Script_defend_action_tsl_Object_o_enemy02a_Create_0);
}

// Only a standing or walking fighter can guard; it turns on whoever struck
// it and shows itself on that hero's enemy bar without counting a hit.
GAME_METHOD(defend_action, o_enemy02a, Create, 0)
{
    const GameArgument attacker = f.Arg(0);
    f.Line(20); if (me[g_var_anim] != kStand && me[g_var_anim] != kWalk) return f.Return(0);
    f.Line(21); if (!(Random(f, 100) < me[g_var_guard_rate])) return f.Return(0);
    f.Line(22); me[g_var_image_xscale] = attacker[g_var_x] > me[g_var_x] ? 1 : -1;
    f.Line(23); me[g_var_tag] = attacker;
    f.Line(24); f.CallMember(OBJ_o_stage, g_var_set_e_bar, attacker[g_var_n], me[g_var_id], 0);
    f.Line(25); f.Script(tsl_Script_anim_switch, kGuard);
    f.Line(26); return f.Return(1);
}

// The guard slides the fighter back out of reach, untouchable meanwhile.
GAME_METHOD(guard_start, o_enemy02a, Other, 10)
{
    f.Line(24); me[g_var_yspd] = 0;
    f.Line(25); me[g_var_miss] = 1;
    f.Line(26); me[g_var_xspd] = -me[g_var_image_xscale] * kGuardPush;
    f.Line(27); f.Script(tsl_Script_play_sound, SND_guard, 2);
    return f.Return();
}

GAME_METHOD(guard_update, o_enemy02a, Other, 10)
{
    f.Line(30); me[g_var_xspd] = 0;
    f.Line(31); me[g_var_miss] = 0;
    f.Line(32); f.Script(tsl_Script_anim_switch, kStand);
    return f.Return();
}

// The ambusher falls with a knock-down hitbox under it.
GAME_METHOD(down_start, o_enemy02a, Other, 10)
{
    Appear(f, 35);
    f.Line(38); f.Script(tsl_Script_act_hitbox, 2, -5, 129, me[g_var_ap] + 4, 20, 1, me[g_var_aydis] + 1, 1);
    return f.Return();
}

GAME_EVENT(o_enemy02a, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kWait2, f.Struct(g_var____struct___0, CODE_Script____struct___0_tsl_Object_o_enemy02a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWait3, f.Struct(g_var____struct___1, CODE_Script____struct___1_tsl_Object_o_enemy02a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___2, CODE_Script____struct___2_tsl_Object_o_enemy02a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(14, 28, 42, 56)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kWalk2, f.Struct(g_var____struct___3, CODE_Script____struct___3_tsl_Object_o_enemy02a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(14, 28, 42, 56)}, {g_var_start, me[g_var_walk2_start]}}));
    f.Line(6); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___4, CODE_Script____struct___4_tsl_Object_o_enemy02a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(10, 11, 10)}, {g_var_time, f.Array(6, 22, 28)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kGuard, f.Struct(g_var____struct___5, CODE_Script____struct___5_tsl_Object_o_enemy02a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(12)}, {g_var_time, f.Array(16)}, {g_var_start, me[g_var_guard_start]}, {g_var_update, me[g_var_guard_update]}}));
    f.Line(8); f.Script(tsl_Script_anim_add, kDown, f.Struct(g_var____struct___6, CODE_Script____struct___6_tsl_Object_o_enemy02a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(13)}, {g_var_start, me[g_var_down_start]}}));
}

GAME_EVENT(o_enemy02a, Other, 12)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) WaitInView(f);
    else if (anim == kWait2) WaitRevealed(f);
    else if (anim == kWait3) { if (WaitAmbush(f)) return; }
    else if (anim == kStand) Stand(f, kPunch);
    else if (anim == kWalk) Walk(f);
    else if (anim == kWalk2) Walk2(f);
    else if (anim == kGuard) { f.Line(40); me[g_var_xspd] = f.Call(g_fn_lerp, me[g_var_xspd], 0, kGuardFade); }
    Move(f);
}

// The ambusher's hitbox goes when it lands.
GAME_EVENT(o_enemy02a, Other, 13)
{
    f.Line(1); if (Land(f, kDown, kSquat, true)) return;
    f.Line(8); f.Call(g_fn_event_inherited);
}

// Events of o_enemy07a and the methods they declare: "Thessa", the family
// 07 fighter. A straight punch thrown again while it misses, a backstep
// into a long dash punch, a diving jump attack disarmed until she backs off
// or is hurt, and a counter as soon as she is back on her feet.
#include "game/enemies/Enemy07Fighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;
using namespace Enemy07Fighter;

namespace {

// The wind-up of the dash drifts at this speed; the dash starts at kDashSpeed
// towards a point this far short of the target.
constexpr double kWindUpSpeed = 2;
constexpr double kDashSpeed = 8;
constexpr double kDashShort = 16;
// The dive: no gravity, this fast down.
constexpr double kDiveFall = 2.8;

// Drifts towards (tx, ty) at the wind-up speed.
void Aim(GameFunction& f, const GameValue& tx, const GameValue& ty)
{
    auto& me = f.me;
    me[g_var_dir] = f.Call(g_fn_point_direction, me[g_var_x], me[g_var_y], tx, ty);
    me[g_var_xspd] = f.Call(g_fn_lengthdir_x, kWindUpSpeed, me[g_var_dir]);
    me[g_var_yspd] = f.Call(g_fn_lengthdir_y, kWindUpSpeed, me[g_var_dir]);
}

} // namespace

GAME_EVENT(o_enemy07a, Create, 0)
{
    CreateFighter(f, kThessa, {.mask = {2, 87}, .name = 5, .hp = {6, 260}, .walk = {8, 1.3, 1.1}, .user = 15, .numbers = {{3, g_var_aydis, 7}, {4, g_var_head, 20}, {7, g_var_stand_tm, 12}, {12, g_var_atk_dis, 40}, {13, g_var_ap, 18}, {14, g_var_ski, 1}}});
    f.Line(17); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy07a_Create_0);
}

// A backstep also re-arms the jump attack.
GAME_METHOD(back_start, o_enemy07a, Other, 10)
{
    BackOff(f, 30, 50, 1.5);
    f.Line(33); me[g_var_ski] = 1;
    return f.Return();
}

// One straight punch; a miss with the target still in reach is thrown
// again at once, a hit is not.
GAME_METHOD(punch_update, o_enemy07a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(40); if (frame == 1) {
        f.Line(41); me[g_var_hit] = 0;
        f.Line(42); f.Script(tsl_Script_act_hitbox, 23, -15, SPR_box_punch, me[g_var_ap], SND_hit, 1, me[g_var_aydis], 1);
    } else if (frame == 2) {
        f.Line(44); f.Script(tsl_Script_deact_hitbox);
    } else if (frame == 0) {
        f.Line(46); if (!me[g_var_tag]) {
            f.Script(tsl_Script_anim_switch, kStand);
            return f.Return();
        }
        f.Line(47); f.CallValue(me[g_var_player_dir]);
        f.Line(48); if (me[g_var_hit]) f.Script(tsl_Script_anim_switch, kStand);
        else if (InReach(f)) { f.Line(49); f.Script(tsl_Script_anim_restart); }
        else { f.Line(50); f.CallValue(me[g_var_walk]); }
    }
    return f.Return();
}

// The wind-up drifts towards the target.
GAME_METHOD(punch2_start, o_enemy07a, Other, 10)
{
    f.Line(55); Halt(f);
    f.Line(56); if (!me[g_var_tag]) {
        f.Script(tsl_Script_anim_switch, kStand);
        return f.Return();
    }
    f.Line(57); Aim(f, me[g_var_tag][g_var_x], me[g_var_tag][g_var_by]);
    return f.Return();
}

// Aimed again at a point short of the target on her own side of it, the
// dash starts at full speed with its hitbox; user event 2 slows it down.
GAME_METHOD(punch2_update, o_enemy07a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(60); if (frame == 1) {
        f.Line(61); if (!me[g_var_tag]) {
            f.Script(tsl_Script_anim_switch, kStand);
            return f.Return();
        }
        f.Line(62); const GameValue side = me[g_var_x] > me[g_var_tag][g_var_x] ? 1 : -1;
        f.Line(63); f.CallValue(me[g_var_player_dir]);
        f.Line(64); Aim(f, me[g_var_tag][g_var_x] + side * kDashShort, me[g_var_tag][g_var_by]);
    } else if (frame == 2) {
        f.Line(66); me[g_var_spd] = kDashSpeed;
        f.Line(67); me[g_var_xspd] = f.Call(g_fn_lengthdir_x, me[g_var_spd], me[g_var_dir]);
        f.Line(68); me[g_var_yspd] = f.Call(g_fn_lengthdir_y, me[g_var_spd], me[g_var_dir]);
        f.Line(69); f.Script(tsl_Script_act_hitbox, 20, -20, SPR_box_punch, me[g_var_ap] + 6, SND_hit, 1, me[g_var_aydis], 1);
    } else if (frame == 0) {
        f.Line(71); f.Script(tsl_Script_deact_hitbox);
        f.Line(72); f.Script(tsl_Script_anim_switch, kStand);
    }
    return f.Return();
}

// The drop-in entrance falls with its hitbox out.
GAME_METHOD(down_start, o_enemy07a, Other, 10)
{
    f.Line(75); me[g_var_visible] = true;
    f.Line(76); me[g_var_miss] = 0;
    f.Line(77); f.CallValue(me[g_var_view_dir]);
    f.Line(78); f.Script(tsl_Script_act_hitbox, 23, -15, SPR_box_punch, me[g_var_ap] + 2, SND_hit, 1, me[g_var_aydis] + 2, 1);
    return f.Return();
}

GAME_METHOD(jump_start, o_enemy07a, Other, 10)
{
    f.Line(80); me[g_var_yspd] = -4.6;
    f.Line(81); me[g_var_xspd] = me[g_var_image_xscale] * 0.5;
    f.Line(82); f.Script(tsl_Script_play_sound, SND_jump, 2);
    return f.Return();
}

// The dive spends the jump attack until the next backstep or hurt.
GAME_METHOD(airpunch_start, o_enemy07a, Other, 10)
{
    f.Line(85); me[g_var_ski] = 0;
    f.Line(86); me[g_var_xspd] = me[g_var_image_xscale] * 3;
    f.Line(87); me[g_var_yspd] = kDiveFall;
    f.Line(88); f.Script(tsl_Script_act_hitbox, 23, -15, SPR_box_punch, me[g_var_ap] + 2, SND_hit, 1, me[g_var_aydis] + 2, 1);
    return f.Return();
}

GAME_EVENT(o_enemy07a, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kCome, f.Struct(g_var____struct___56, CODE_Script____struct___56_tsl_Object_o_enemy07a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_come_start]}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___57, CODE_Script____struct___57_tsl_Object_o_enemy07a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk2, f.Struct(g_var____struct___58, CODE_Script____struct___58_tsl_Object_o_enemy07a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_walk2_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kBack, f.Struct(g_var____struct___59, CODE_Script____struct___59_tsl_Object_o_enemy07a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_back_start]}}));
    f.Line(6); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___60, CODE_Script____struct___60_tsl_Object_o_enemy07a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(10, 11, 10, 0)}, {g_var_time, f.Array(5, 17, 22, 28)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kPunch2, f.Struct(g_var____struct___61, CODE_Script____struct___61_tsl_Object_o_enemy07a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(10, 12, 13)}, {g_var_time, f.Array(10, 20, 60)}, {g_var_start, me[g_var_punch2_start]}, {g_var_update, me[g_var_punch2_update]}}));
    f.Line(8); f.Script(tsl_Script_anim_add, kDown, f.Struct(g_var____struct___62, CODE_Script____struct___62_tsl_Object_o_enemy07a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(11)}, {g_var_start, me[g_var_down_start]}}));
    f.Line(9); f.Script(tsl_Script_anim_add, kJump, f.Struct(g_var____struct___63, CODE_Script____struct___63_tsl_Object_o_enemy07a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(14)}, {g_var_start, me[g_var_jump_start]}}));
    f.Line(10); f.Script(tsl_Script_anim_add, kAirpunch, f.Struct(g_var____struct___64, CODE_Script____struct___64_tsl_Object_o_enemy07a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(11)}, {g_var_start, me[g_var_airpunch_start]}}));
    f.Line(11); f.Script(tsl_Script_anim_add, kLand, f.Struct(g_var____struct___65, CODE_Script____struct___65_tsl_Object_o_enemy07a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(11)}, {g_var_time, f.Array(8)}, {g_var_start, me[g_var_hurt_start]}, {g_var_update, me[g_var_land_update]}}));
}

GAME_EVENT(o_enemy07a, Other, 12)
{
    if (Decide(f, kPunch)) return;
    f.Line(100); Move(f, true);
}

// Her own falls: the dive keeps its speed without gravity, the jump turns
// into the dive at its top, the drop-in lands standing. Everything else
// falls and lands as every enemy does.
GAME_EVENT(o_enemy07a, Other, 13)
{
    f.Line(1); if (me[g_var_anim] == kAirpunch) {
        f.Line(2); if (f.Script(tsl_Script_move_air_y, 0)) f.Script(tsl_Script_anim_switch, kLand);
        f.Line(3); f.CallValue(me[g_var_enemy_move_x]);
        return;
    }
    f.Line(4); if (Land(f, kDown, kStand, true)) return;
    f.Line(5); if (me[g_var_anim] == kJump) {
        f.Line(6); f.Script(tsl_Script_move_air_y, 1);
        f.Line(7); if (me[g_var_yspd] >= 0) f.Script(tsl_Script_anim_switch, kAirpunch);
        f.Line(8); f.CallValue(me[g_var_enemy_move_x]);
        return;
    }
    f.Line(9); f.Call(g_fn_event_inherited);
}

GAME_EVENT(o_enemy07a, Other, 14)
{
    f.Line(1); me[g_var_ski] = 1;
}

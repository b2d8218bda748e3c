// Events of o_enemy05a and the methods they declare: "Ruvo", the family 05
// fighter. It punches at close range, throws the weapon it carries from
// further off (and gets it back only by getting up from the floor), and from
// the middle distance crouches and springs into a sliding kick or a leaping
// punch. Placed in a room it may wait hidden and drop onto a hero.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

// Below this draw of random(10) the special is the kick.
constexpr double kKickDraw = 6;
// The walk's middle band reaches this far beyond atk_dis.
constexpr double kMiddleBand05 = 40;
// The weapon is thrown from this band on x, the special started from this.
constexpr double kThrowNear = 88;
constexpr double kThrowFar = 104;
constexpr double kSpecialNear = 48;
constexpr double kSpecialFar = 64;

// On the hero's depth line: the throw with the weapon in hand and in view,
// else the special when allowed; either ends the walk.
bool ThrowOrSpecial(GameFunction& f)
{
    auto& me = f.me;
    f.Line(60); if (me[g_var_ay] > me[g_var_aydis]) return false;
    f.Line(61); if (me[g_var_wpn] && me[g_var_ax] >= kThrowNear && me[g_var_ax] <= kThrowFar && f.Script(tsl_Script_in_view, 4)) {
        f.Line(62); f.Script(tsl_Script_anim_switch, kThrow);
        return true;
    }
    f.Line(64); if (me[g_var_ski] && me[g_var_ax] >= kSpecialNear && me[g_var_ax] <= kSpecialFar) {
        f.Line(65); f.Script(tsl_Script_anim_switch, kSquat2);
        return true;
    }
    return false;
}

// A walk that ends without reaching the hero allows the special again.
void AllowSpecial(GameFunction& f)
{
    f.me[g_var_ski] = 1;
}

} // namespace

FrameOffset EnemyFighter::OffsetOf_o_enemy05a(double frame)
{
    if (frame == 3) return {-3, 0};
    if (frame == 11) return {5, 0};
    if (frame == 15) return {-2, 0};
    return {};
}

GAME_EVENT(o_enemy05a, Create, 0)
{
    CreateFighter(f, kRuvo, {.mask = {2, 11}, .name = 4, .hp = {5, 66}, .walk = {9, 1.3, 1.15}, .user = 16, .numbers = {{3, g_var_head, 12}, {6, g_var_atk_dis, 28}, {7, g_var_walk_tm, 120}, {8, g_var_stand_tm, 15}, {13, g_var_ap, 10}, {14, g_var_wpn, 1}, {15, g_var_ski, 1}}});
    f.Line(18); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy05a_Create_0);
}

// Getting up from the floor gives the weapon back.
GAME_METHOD(lie_update, o_enemy05a, Other, 10)
{
    f.Line(3); me[g_var_wpn] = 1;
    f.Line(4); f.Script(tsl_Script_anim_switch, kSquat);
    return f.Return();
}

// The fist hits while frame 11 shows; a finished punch allows the special.
GAME_METHOD(punch_update, o_enemy05a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(18); if (frame == 1) {
        f.Line(19); f.Script(tsl_Script_act_hitbox, 12, -14, 12, me[g_var_ap], 0, 0, me[g_var_aydis], 1);
    } else if (frame == 2) {
        f.Line(21); f.Script(tsl_Script_deact_hitbox);
    } else if (frame == 0) {
        f.Line(23); me[g_var_ski] = 1;
        f.Line(24); f.Script(tsl_Script_anim_switch, kStand);
    }
    return f.Return();
}

// The crouch springs six times in ten into the kick, else the leap.
GAME_METHOD(squat2_update, o_enemy05a, Other, 10)
{
    f.Line(30); me[g_var_ski] = 0;
    f.Line(31); f.Script(tsl_Script_anim_switch, Random(f, 10) < kKickDraw ? kKick : kAirpunch);
    return f.Return();
}

GAME_METHOD(kick_start, o_enemy05a, Other, 10)
{
    f.Line(34); me[g_var_xspd] = me[g_var_image_xscale] * 3.5;
    f.Line(35); f.Script(tsl_Script_act_hitbox, 5, -7, 103, me[g_var_ap] + 2, SND_hit, 1, me[g_var_aydis], 1);
    return f.Return();
}

GAME_METHOD(kick_update, o_enemy05a, Other, 10)
{
    f.Line(38); f.Script(tsl_Script_deact_hitbox);
    f.Line(39); me[g_var_xspd] = 0;
    f.Line(40); f.Script(tsl_Script_anim_switch, kSquat);
    return f.Return();
}

GAME_METHOD(airpunch_start, o_enemy05a, Other, 10)
{
    f.Line(43); me[g_var_xspd] = me[g_var_image_xscale] * 4;
    f.Line(44); me[g_var_yspd] = -4;
    f.Line(45); f.Script(tsl_Script_act_hitbox, 0, -15, 130, me[g_var_ap] + 6, SND_hit, 1, me[g_var_aydis], 0);
    return f.Return();
}

// The weapon leaves the hand as frame 14 shows, at weapon height in front.
GAME_METHOD(throw_update, o_enemy05a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(48); if (frame == 2) {
        f.Line(49); me[g_var_wpn] = 0;
        f.Line(50); f.Script(tsl_Script_create_bullet, me[g_var_x] + me[g_var_image_xscale] * 17, me[g_var_y] - 15, OBJ_o_blt_e01, me[g_var_ap] + 8);
    } else if (frame == 0) {
        f.Line(52); f.Script(tsl_Script_anim_switch, kStand);
    }
    return f.Return();
}

// The drop starts from rest: yspd is still the waiting state's 0.
GAME_METHOD(down_start, o_enemy05a, Other, 10)
{
    Appear(f, 55);
    f.Line(58); f.Script(tsl_Script_act_hitbox, 0, -13, 130, me[g_var_ap] + 8, SND_hit, 1, me[g_var_aydis] + 2, 0);
    return f.Return();
}

GAME_EVENT(o_enemy05a, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kWait2, f.Struct(g_var____struct___127, CODE_Script____struct___127_tsl_Object_o_enemy05a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWait3, f.Struct(g_var____struct___128, CODE_Script____struct___128_tsl_Object_o_enemy05a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___129, CODE_Script____struct___129_tsl_Object_o_enemy05a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(10, 20, 30, 40)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kWalk2, f.Struct(g_var____struct___130, CODE_Script____struct___130_tsl_Object_o_enemy05a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(10, 20, 30, 40)}, {g_var_start, me[g_var_walk2_start]}}));
    f.Line(6); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___131, CODE_Script____struct___131_tsl_Object_o_enemy05a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(10, 11, 10)}, {g_var_time, f.Array(6, 14, 20)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kSquat2, f.Struct(g_var____struct___132, CODE_Script____struct___132_tsl_Object_o_enemy05a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(5)}, {g_var_time, f.Array(20)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_squat2_update]}}));
    f.Line(8); f.Script(tsl_Script_anim_add, kKick, f.Struct(g_var____struct___133, CODE_Script____struct___133_tsl_Object_o_enemy05a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(15)}, {g_var_time, f.Array(30)}, {g_var_start, me[g_var_kick_start]}, {g_var_update, me[g_var_kick_update]}}));
    f.Line(9); f.Script(tsl_Script_anim_add, kAirpunch, f.Struct(g_var____struct___134, CODE_Script____struct___134_tsl_Object_o_enemy05a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(16, 17, 18, 19)}, {g_var_time, f.Array(4, 8, 12, 16)}, {g_var_start, me[g_var_airpunch_start]}}));
    f.Line(10); f.Script(tsl_Script_anim_add, kThrow, f.Struct(g_var____struct___135, CODE_Script____struct___135_tsl_Object_o_enemy05a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(12, 13, 14)}, {g_var_time, f.Array(10, 18, 28)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_throw_update]}}));
    f.Line(11); f.Script(tsl_Script_anim_add, kDown, f.Struct(g_var____struct___136, CODE_Script____struct___136_tsl_Object_o_enemy05a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(16, 17, 18, 19)}, {g_var_time, f.Array(4, 8, 12, 16)}, {g_var_start, me[g_var_down_start]}}));
}

// The family's ground decisions; the drop from hiding ends its step
// without moving.
GAME_EVENT(o_enemy05a, Other, 12)
{
    f.Line(1); const GameValue anim = f.me[g_var_anim];
    if (anim == kWait) WaitInView(f);
    else if (anim == kWait2) WaitRevealed(f);
    else if (anim == kWait3) { if (WaitAmbush(f)) return; }
    else if (anim == kStand) Stand(f, kPunch);
    else if (anim == kWalk) Walk(f, ThrowOrSpecial, nullptr, kMiddleBand05, AllowSpecial);
    else if (anim == kWalk2) Walk2(f);
    f.Line(70); Move(f, true);
}

// The leap and the drop land into the crouch, their hitbox gone.
GAME_EVENT(o_enemy05a, Other, 13)
{
    f.Line(1); if (Land(f, kAirpunch, kSquat, true)) return;
    f.Line(2); if (Land(f, kDown, kSquat, true)) return;
    f.Line(3); f.Call(g_fn_event_inherited);
}

// Every hurt allows the special again.
GAME_EVENT(o_enemy05a, Other, 14)
{
    f.Line(1); f.me[g_var_ski] = 1;
}

// Events of o_enemy09a and the methods they declare: "Vorlan", the family
// 09 gunner. Close in it punches in a four-hit combo, from a distance it
// lunges through the air, now and then it crouches untouchable to send up
// a flare, and after each knock-down it dashes to the view's edge and fires
// eight volleys down the floor before it can be hit again.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

// The lunge starts this far from the hero on x, from the straight walk and
// from the walk round.
constexpr double kLungeNear = 100;
constexpr double kLungeFar = 120;
constexpr double kLungeFarRound = 116;
// The dash turns this far inside the view's edge.
constexpr double kEdgeMargin = 6;
// A retaliation fires this many volleys.
constexpr double kVolleys = 8;
// The crouch special waits this long between uses.
constexpr double kFireWait = 1200;
constexpr int32_t kShot = OBJ_o_blt_e02;
constexpr int32_t kFlare = OBJ_o_blt_e04;

bool Lunge(GameFunction& f, double farthest)
{
    auto& me = f.me;
    f.Line(20); if (!(me[g_var_ski] && me[g_var_ay] <= me[g_var_aydis] && me[g_var_ax] >= kLungeNear && me[g_var_ax] <= farthest)) return false;
    f.Line(21); Switch(f, kPunch2);
    return true;
}

bool LungeStraight(GameFunction& f)
{
    return Lunge(f, kLungeFar);
}

bool LungeRound(GameFunction& f)
{
    return Lunge(f, kLungeFarRound);
}

// At the end of the dash the enemy turns back into the view and starts
// the volleys.
void TurnToFire(GameFunction& f)
{
    auto& me = f.me;
    f.Line(30); me[g_var_image_xscale] = -me[g_var_image_xscale];
    f.Line(31); me[g_var_count] = 0;
    f.Line(32); me[g_var_ydir] = f.Call(g_fn_choose, -1, 1);
    f.Line(33); Switch(f, kPunch3);
}

void Dash(GameFunction& f)
{
    auto& me = f.me;
    f.Line(35); const GameValue left = f.Script(tsl_Script_cam_x);
    f.Line(36); if ((me[g_var_image_xscale] > 0 && me[g_var_x] >= left + kViewWidth - kEdgeMargin) ||
                    (me[g_var_image_xscale] < 0 && me[g_var_x] <= left + kEdgeMargin))
        TurnToFire(f);
}

void Shuffle(GameFunction& f)
{
    f.Line(40); if (StateTimeUp(f)) Switch(f, kPunch3);
}

void Opening(GameFunction& f)
{
    auto& me = f.me;
    f.Line(46); if (!StateTimeUp(f)) return;
    f.Line(47); f.CallValue(me[g_var_find_tag]);
    f.Line(48); if (me[g_var_tag]) f.CallValue(me[g_var_walk]);
    else Switch(f, kStand);
}

// The crouch special waits for the enemy to be in view and free.
bool FireReady(GameFunction& f)
{
    auto& me = f.me;
    f.Line(60); me[g_var_fire_time] -= 1;
    f.Line(61); if (me[g_var_fire_time] > 0 || !f.Script(tsl_Script_in_view)) return false;
    f.Line(62); return me[g_var_anim] == kWalk || me[g_var_anim] == kStand || me[g_var_anim] == kWalk2;
}

} // namespace

FrameOffset EnemyFighter::OffsetOf_o_enemy09a(double frame)
{
    if (frame == 2 || frame == 3) return {-10, 2};
    if (frame == 4) return {-1, 0};
    return {};
}

GAME_EVENT(o_enemy09a, Create, 0)
{
    CreateFighter(f, kVorlan, {.mask = {2, 59}, .name = 4, .hp = {5, 360}, .walk = {6, 2, 1.8}, .user = 17, .numbers = {{3, g_var_head, 23}, {10, g_var_stand_tm, 12}, {11, g_var_walk_tm, 120}, {12, g_var_atk_dis, 28}, {13, g_var_ap, 10}, {14, g_var_ski, 1}, {15, g_var_count, 0}, {16, g_var_fire_time, kFireWait}}});
    f.Line(19); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy09a_Create_0);
}

// Getting up, the enemy faces the middle of the view and dashes the other
// way, still untouchable.
GAME_METHOD(squat_update, o_enemy09a, Other, 10)
{
    f.Line(3); me[g_var_ski] = 1;
    f.Line(4); f.CallValue(me[g_var_view_dir]);
    f.Line(5); Switch(f, kWalk3);
    return f.Return();
}

GAME_METHOD(walk3_start, o_enemy09a, Other, 10)
{
    f.Line(22); me[g_var_xspd] = me[g_var_image_xscale] * 8;
    f.Line(23); me[g_var_yspd] = 0;
    return f.Return();
}

GAME_METHOD(walk4_start, o_enemy09a, Other, 10)
{
    f.Line(26); me[g_var_act_time] = 8;
    f.Line(27); me[g_var_yspd] = me[g_var_ydir] * 2;
    return f.Return();
}

// Three jabs and a knock-down finisher, 3 steps apart.
GAME_METHOD(punch_update, o_enemy09a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(34); if (frame == 1 || frame == 3 || frame == 5) {
        f.Line(35); f.Script(tsl_Script_act_hitbox, 14, -20, SPR_box_long, me[g_var_ap], SND_hit, 0, me[g_var_aydis], 1);
    } else if (frame == 2 || frame == 4 || frame == 6 || frame == 8) {
        f.Line(37); f.Script(tsl_Script_deact_hitbox);
    } else if (frame == 7) {
        f.Line(39); f.Script(tsl_Script_act_hitbox, 14, -20, SPR_box_long, me[g_var_ap] + 4, SND_hit, 1, me[g_var_aydis], 1);
    } else if (frame == 0) {
        f.Line(41); me[g_var_miss] = 0;
        f.Line(42); me[g_var_ski] = 1;
        f.Line(43); Switch(f, kStand);
    }
    return f.Return();
}

// The lunge winds up untouchable; it is spent until a combo, a knock-down
// or a crouch special.
GAME_METHOD(punch2_start, o_enemy09a, Other, 10)
{
    f.Line(46); me[g_var_miss] = 1;
    f.Line(47); me[g_var_ski] = 0;
    f.Line(48); Halt(f);
    f.Line(50); f.Script(tsl_Script_play_sound, SND_lunge, 2);
    return f.Return();
}

GAME_METHOD(punch2a_start, o_enemy09a, Other, 10)
{
    f.Line(56); f.Script(tsl_Script_act_hitbox, 14, -20, SPR_box_long, me[g_var_ap] + 10, SND_hit, 1, me[g_var_aydis] + 2, 1);
    f.Line(57); me[g_var_yspd] = -3;
    f.Line(58); me[g_var_xspd] = me[g_var_image_xscale] * 7;
    return f.Return();
}

// One volley: a shot at chest height; after the eighth the enemy opens up.
GAME_METHOD(punch3_update, o_enemy09a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(61); if (frame == 2) {
        f.Line(62); f.Script(tsl_Script_create_bullet, me[g_var_x] + me[g_var_image_xscale] * 17, me[g_var_y] - 20, kShot, me[g_var_ap] + 14);
    } else if (frame == 0) {
        f.Line(64); me[g_var_count] += 1;
        f.Line(65); Switch(f, me[g_var_count] > kVolleys - 1 ? kStand2 : kWalk4);
    }
    return f.Return();
}

GAME_METHOD(stand2_start, o_enemy09a, Other, 10)
{
    f.Line(69); me[g_var_miss] = 0;
    f.Line(70); me[g_var_act_time] = 70;
    return f.Return();
}

GAME_METHOD(squat2_start, o_enemy09a, Other, 10)
{
    f.Line(73); me[g_var_miss] = 1;
    f.Line(74); me[g_var_ski] = 1;
    f.Line(75); Halt(f);
    return f.Return();
}

// The crouch sends its flare up halfway and ends hittable, re-armed.
GAME_METHOD(squat2_update, o_enemy09a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(79); if (frame == 1) {
        f.Line(80); f.Script(tsl_Script_create_bullet, me[g_var_x], me[g_var_y] - 32, kFlare, 0);
    } else if (frame == 0) {
        f.Line(82); me[g_var_miss] = 0;
        f.Line(83); me[g_var_ski] = 1;
        f.Line(84); me[g_var_fire_time] = kFireWait;
        f.Line(85); f.CallValue(me[g_var_find_tag]);
        f.Line(86); if (me[g_var_tag]) f.CallValue(me[g_var_walk]);
        else Switch(f, kStand);
    }
    return f.Return();
}

GAME_EVENT(o_enemy09a, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kCome, f.Struct(g_var____struct___284, CODE_Script____struct___284_tsl_Object_o_enemy09a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(8, 16, 24, 32)}, {g_var_start, me[g_var_come_start]}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___285, CODE_Script____struct___285_tsl_Object_o_enemy09a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(8, 16, 24, 32)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk2, f.Struct(g_var____struct___286, CODE_Script____struct___286_tsl_Object_o_enemy09a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(8, 16, 24, 32)}, {g_var_start, me[g_var_walk2_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kWalk3, f.Struct(g_var____struct___287, CODE_Script____struct___287_tsl_Object_o_enemy09a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(8, 16, 24, 32)}, {g_var_start, me[g_var_walk3_start]}}));
    f.Line(6); f.Script(tsl_Script_anim_add, kWalk4, f.Struct(g_var____struct___288, CODE_Script____struct___288_tsl_Object_o_enemy09a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(8, 16, 24, 32)}, {g_var_start, me[g_var_walk4_start]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___289, CODE_Script____struct___289_tsl_Object_o_enemy09a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(10, 11, 10, 11, 10, 11, 10, 11, 10)}, {g_var_time, f.Array(3, 6, 9, 12, 15, 18, 21, 24, 27)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(8); f.Script(tsl_Script_anim_add, kPunch2, f.Struct(g_var____struct___290, CODE_Script____struct___290_tsl_Object_o_enemy09a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(13)}, {g_var_time, f.Array(20)}, {g_var_start, me[g_var_punch2_start]}, {g_var_update, me[g_var_punch2_update]}}));
    f.Line(9); f.Script(tsl_Script_anim_add, kPunch2a, f.Struct(g_var____struct___291, CODE_Script____struct___291_tsl_Object_o_enemy09a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(11)}, {g_var_start, me[g_var_punch2a_start]}}));
    f.Line(10); f.Script(tsl_Script_anim_add, kPunch3, f.Struct(g_var____struct___292, CODE_Script____struct___292_tsl_Object_o_enemy09a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(12, 11, 13)}, {g_var_time, f.Array(4, 8, 12)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch3_update]}}));
    f.Line(11); f.Script(tsl_Script_anim_add, kStand2, f.Struct(g_var____struct___293, CODE_Script____struct___293_tsl_Object_o_enemy09a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(14, 15)}, {g_var_time, f.Array(6, 12)}, {g_var_start, me[g_var_stand2_start]}}));
    f.Line(12); f.Script(tsl_Script_anim_add, kSquat2, f.Struct(g_var____struct___294, CODE_Script____struct___294_tsl_Object_o_enemy09a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(16, 16)}, {g_var_time, f.Array(20, 40)}, {g_var_start, me[g_var_squat2_start]}, {g_var_update, me[g_var_squat2_update]}}));
}

// The decisions of the ground states, then the move. A dash stopped by a
// wall short of the view's edge turns there, so that it cannot stay
// untouchable against the wall for good.
GAME_EVENT(o_enemy09a, Other, 12)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) WaitInView(f);
    else if (anim == kCome) ComeIn(f);
    else if (anim == kStand) Stand(f, kPunch);
    else if (anim == kWalk) Walk(f, LungeStraight);
    else if (anim == kWalk2) Walk2(f, LungeRound);
    else if (anim == kWalk3) Dash(f);
    else if (anim == kWalk4) Shuffle(f);
    else if (anim == kStand2) Opening(f);
    f.Line(90); if (f.Script(tsl_Script_move_x) && me[g_var_anim] == kWalk3) TurnToFire(f);
    f.Line(91); if (f.Script(tsl_Script_move_y) && me[g_var_anim] == kWalk4) {
        me[g_var_ydir] = -me[g_var_ydir];
        me[g_var_yspd] = -me[g_var_yspd];
    }
    f.Line(92); me[g_var_depth] = -me[g_var_y];
    f.Line(93); if (FireReady(f)) Switch(f, kSquat2);
}

// The lunge lands standing; the parent's air control does the rest.
GAME_EVENT(o_enemy09a, Other, 13)
{
    f.Line(1); if (Land(f, kPunch2a, kStand, true)) return;
    f.Line(2); f.Call(g_fn_event_inherited);
}

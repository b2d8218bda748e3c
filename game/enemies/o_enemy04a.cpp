// Events of o_enemy04a and the methods they declare: "Scrag", the family
// 04 fighter. It punches in combos that go on only while they land, backs
// off to charge with a dash punch, loops round the hero, and dives on the
// spot where the hero stood with a chance that grows as it is beaten down.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

// Below this draw of random(100) a chosen walk goes straight rather than
// round.
constexpr double kStraightDraw = 70;
// The jump readiness: its top, what a hit in the air and a knock-down add
// and what a jump spends.
constexpr double kJumpReadyTop = 40;
constexpr double kJumpReadyHit = 2;
constexpr double kJumpReadyLie = 5;
constexpr double kJumpReadyJump = 25;
// The dive starts and ends this far above the depth line.
constexpr double kDiveHeight = 160;
// The dash punch starts in this band beyond atk_dis2.
constexpr double kDashBand = 8;
// The fist strikes from the punch's frame 2 to its frame 3.
constexpr ComboFist kFist{2, 3, 11, -25, SPR_box_punch};

// Keeps the dash distance: away inside atk_dis2, closer beyond the band,
// in depth towards the hero's line, and on it inside the band the dash.
void Back(GameFunction& f)
{
    auto& me = f.me;
    f.Line(50); if (!me[g_var_tag]) {
        f.Script(tsl_Script_anim_switch, kStand);
        return;
    }
    f.Line(51); if (StateTimeUp(f)) {
        f.Script(tsl_Script_anim_switch_keep, kWalk);
        return;
    }
    f.Line(52); f.CallValue(me[g_var_player_dir]);
    f.Line(53); const bool level = me[g_var_ay] <= me[g_var_aydis];
    f.Line(54); if (me[g_var_ax] >= me[g_var_atk_dis2] && me[g_var_ax] <= me[g_var_atk_dis2] + kDashBand) {
        f.Line(55); if (level) {
            f.Script(tsl_Script_anim_switch, kPunch2);
            return;
        }
        f.Line(56); me[g_var_xspd] = 0;
        f.Line(57); me[g_var_yspd] = me[g_var_dy] * me[g_var_back_yspd];
        return;
    }
    f.Line(58); const GameValue way = me[g_var_ax] < me[g_var_atk_dis2] ? -me[g_var_image_xscale] : me[g_var_image_xscale];
    f.Line(59); if (level) {
        f.Line(60); me[g_var_xspd] = me[g_var_back_xspd] * way;
        f.Line(61); me[g_var_yspd] = 0;
    } else {
        f.Line(63); me[g_var_xspd] = me[g_var_back_xspd2] * way;
        f.Line(64); me[g_var_yspd] = me[g_var_dy] * me[g_var_back_yspd2];
    }
}

void DashEnds(GameFunction& f)
{
    f.Line(70); if (!StateTimeUp(f)) return;
    f.Line(71); f.Script(tsl_Script_deact_hitbox);
    f.Line(72); f.Script(tsl_Script_anim_switch, kStand);
}

} // namespace

FrameOffset EnemyFighter::OffsetOf_o_enemy04a(double frame)
{
    if (frame == 2) return {-9, 3};
    if (frame == 3) return {-9, 2};
    if (frame == 4) return {-2, 0};
    if (frame >= 10 && frame <= 12) return {3, 0};
    return {};
}

GAME_EVENT(o_enemy04a, Create, 0)
{
    CreateFighter(f, kScrag, {.mask = {2, 87}, .name = 4, .hp = {5, 250}, .walk = {6, 1.2, 1}, .back = {10, 1.5, 1.2}, .user = 21, .numbers = {{3, g_var_head, 18}, {14, g_var_stand_tm, 15}, {15, g_var_walk_tm, 150}, {16, g_var_atk_dis, 30}, {17, g_var_atk_dis2, 64}, {18, g_var_ap, 10}, {19, g_var_cnum, 0}, {20, g_var_jumprd, 0}}});
    f.Line(23); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy04a_Create_0);
    f.Line(30); me[g_var_defend_action] = f.Method(CODE_Script_defend_action_tsl_Object_o_enemy04a_Create_0);
}

// One draw decides: in view, below jumprd the dive; then below 70 the
// straight walk, else the loop round the hero.
GAME_METHOD(walk, o_enemy04a, Create, 0)
{
    f.Line(24); const GameValue draw = Random(f, 100);
    f.Line(25); if (me[g_var_jumprd] > 0 && f.Script(tsl_Script_in_view, 4) && draw < me[g_var_jumprd]) {
        f.Line(26); f.Script(tsl_Script_anim_switch, kSquat2);
        f.Line(27); return f.Return();
    }
    f.Line(28); f.Script(tsl_Script_anim_switch, draw < kStraightDraw ? kWalk : kWalk2);
    return f.Return();
}

// It never blocks; a hit while it flies knocked up makes the dive likelier.
GAME_METHOD(defend_action, o_enemy04a, Create, 0)
{
    f.Line(31); if (me[g_var_anim] == kDiaup) me[g_var_jumprd] = Math_Min(me[g_var_jumprd] + kJumpReadyHit, kJumpReadyTop);
    f.Line(32); return f.Return(0);
}

// Two punches more follow the first only while each lands; the fourth
// knocks down. A miss with the hero still in reach starts a fresh combo.
GAME_METHOD(punch_update, o_enemy04a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    ComboPunchUpdate(f, frame, kFist);
    return f.Return();
}

GAME_METHOD(lie_update, o_enemy04a, Other, 10)
{
    f.Line(3); me[g_var_jumprd] = Math_Min(me[g_var_jumprd] + kJumpReadyLie, kJumpReadyTop);
    f.Line(4); f.Script(tsl_Script_anim_switch, kSquat);
    return f.Return();
}

GAME_METHOD(back_start, o_enemy04a, Other, 10)
{
    f.Line(37); me[g_var_act_time] = 180;
    return f.Return();
}

// The crouch before the dive: untouchable, and the jump spends readiness.
GAME_METHOD(squat2_start, o_enemy04a, Other, 10)
{
    f.Line(64); me[g_var_miss] = 1;
    f.Line(65); Halt(f);
    f.Line(67); me[g_var_jumprd] = Math_Max(me[g_var_jumprd] - kJumpReadyJump, 0);
    return f.Return();
}

// The leap remembers where the hero stands; the dive comes down there.
GAME_METHOD(squat2_update, o_enemy04a, Other, 10)
{
    f.Line(70); if (!me[g_var_tag]) {
        f.Line(77); f.Script(tsl_Script_anim_switch, kStand);
        return f.Return();
    }
    f.Line(71); me[g_var_tx] = me[g_var_tag][g_var_x];
    f.Line(72); me[g_var_ty] = me[g_var_tag][g_var_by];
    f.Line(73); me[g_var_yspd] = -10;
    f.Line(74); f.Script(tsl_Script_play_sound, SND_jump, 2);
    f.Line(75); f.Script(tsl_Script_anim_switch, kJump);
    return f.Return();
}

GAME_METHOD(airkick_start, o_enemy04a, Other, 10)
{
    f.Line(80); me[g_var_yspd] = 7;
    f.Line(81); me[g_var_by] = me[g_var_ty];
    f.Line(82); me[g_var_x] = me[g_var_tx];
    f.Line(83); me[g_var_y] = me[g_var_by] - kDiveHeight;
    f.Line(84); me[g_var_depth] = -me[g_var_by];
    f.Line(85); f.Script(tsl_Script_act_hitbox, 4, -14, SPR_box_punch, me[g_var_ap] + 6, SND_hit, 1, me[g_var_aydis] + 2, 1);
    return f.Return();
}

GAME_METHOD(punch2_start, o_enemy04a, Other, 10)
{
    f.Line(88); me[g_var_xspd] = me[g_var_image_xscale] * 1.8;
    f.Line(89); me[g_var_yspd] = 0;
    f.Line(90); me[g_var_act_time] = 50;
    f.Line(91); f.Script(tsl_Script_act_hitbox, 11, -25, SPR_box_punch, me[g_var_ap] + 4, SND_hit, 1, me[g_var_aydis] + 2, 1);
    return f.Return();
}

GAME_METHOD(down_start, o_enemy04a, Other, 10)
{
    Appear(f, 94);
    f.Line(97); f.Script(tsl_Script_act_hitbox, 4, -14, SPR_box_punch, me[g_var_ap] + 4, SND_hit, 1, me[g_var_aydis] + 2, 1);
    return f.Return();
}

GAME_EVENT(o_enemy04a, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kCome, f.Struct(g_var____struct___270, CODE_Script____struct___270_tsl_Object_o_enemy04a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(13, 26, 39, 52)}, {g_var_start, me[g_var_come_start]}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___271, CODE_Script____struct___271_tsl_Object_o_enemy04a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(13, 26, 39, 52)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk2, f.Struct(g_var____struct___272, CODE_Script____struct___272_tsl_Object_o_enemy04a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(13, 26, 39, 52)}, {g_var_start, me[g_var_walk2_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kBack, f.Struct(g_var____struct___273, CODE_Script____struct___273_tsl_Object_o_enemy04a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(13, 26, 39, 52)}, {g_var_start, me[g_var_back_start]}}));
    f.Line(6); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___274, CODE_Script____struct___274_tsl_Object_o_enemy04a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(10, 11, 12, 11, 10)}, {g_var_time, f.Array(4, 8, 12, 16, 20)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kSquat2, f.Struct(g_var____struct___275, CODE_Script____struct___275_tsl_Object_o_enemy04a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(5)}, {g_var_time, f.Array(20)}, {g_var_start, me[g_var_squat2_start]}, {g_var_update, me[g_var_squat2_update]}}));
    f.Line(8); f.Script(tsl_Script_anim_add, kJump, f.Struct(g_var____struct___276, CODE_Script____struct___276_tsl_Object_o_enemy04a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(13)}}));
    f.Line(9); f.Script(tsl_Script_anim_add, kAirkick, f.Struct(g_var____struct___277, CODE_Script____struct___277_tsl_Object_o_enemy04a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(14)}, {g_var_start, me[g_var_airkick_start]}}));
    f.Line(10); f.Script(tsl_Script_anim_add, kPunch2, f.Struct(g_var____struct___278, CODE_Script____struct___278_tsl_Object_o_enemy04a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(10, 12)}, {g_var_time, f.Array(6, 12)}, {g_var_start, me[g_var_punch2_start]}}));
    f.Line(11); f.Script(tsl_Script_anim_add, kDown, f.Struct(g_var____struct___279, CODE_Script____struct___279_tsl_Object_o_enemy04a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(14)}, {g_var_start, me[g_var_down_start]}}));
}

// A backer that meets a wall walks at the hero instead.
GAME_EVENT(o_enemy04a, Other, 12)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) WaitInView(f);
    else if (anim == kCome) ComeIn(f);
    else if (anim == kStand) Stand(f, kPunch, ComboReset);
    else if (anim == kWalk) Walk(f, nullptr, StandOrBackOff);
    else if (anim == kWalk2) Walk2(f);
    else if (anim == kBack) Back(f);
    else if (anim == kPunch2) DashEnds(f);
    f.Line(100); if (Move(f, true) && me[g_var_anim] == kBack) f.Script(tsl_Script_anim_switch_keep, kWalk);
}

// The leap rises to the dive height; the dive lands hittable again.
GAME_EVENT(o_enemy04a, Other, 13)
{
    f.Line(1); if (me[g_var_anim] == kAirkick) {
        f.Line(2); if (f.Script(tsl_Script_move_air_y, 1)) {
            f.Line(3); me[g_var_miss] = 0;
            f.Line(4); f.Script(tsl_Script_deact_hitbox);
            f.Line(5); f.Script(tsl_Script_anim_switch, kStand);
        }
        f.Line(6); f.CallValue(me[g_var_enemy_move_x]);
        return;
    }
    f.Line(7); if (Land(f, kDown, kStand, true)) return;
    f.Line(8); if (me[g_var_anim] == kJump) {
        f.Line(9); f.Script(tsl_Script_move_air_y, 1);
        f.Line(10); if (me[g_var_by] - me[g_var_y] >= kDiveHeight) f.Script(tsl_Script_anim_switch, kAirkick);
        f.Line(11); f.CallValue(me[g_var_enemy_move_x]);
        return;
    }
    f.Line(12); f.Call(g_fn_event_inherited);
}

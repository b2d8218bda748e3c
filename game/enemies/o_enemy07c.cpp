// Events of o_enemy07c and the methods they declare: "Shogra", Thessa's
// kin. On top of her moves: a two-hit combo, a vanishing step that comes
// back behind the target once juggling and knock-downs have made it likely,
// and every 1500 steps a bouncing rush trailed by two afterimages.
#include "game/enemies/Enemy07Fighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;
using namespace Enemy07Fighter;

namespace {

// The rush: its pause between rushes, its length, speeds, and where it
// turns: 6 pixels outside the view on the left, 6 inside on the right.
constexpr double kRushEvery = 1500;
constexpr double kRushSteps = 360;
constexpr double kRushXspd = 6;
constexpr double kRushYspd = 3.5;
constexpr double kRushTurn = 6;
// The hide chance: its cap, what a hit in the air and a knock-down add and
// what a hide spends.
constexpr double kHideTop = 60;
constexpr double kHideHit = 5;
constexpr double kHideLie = 10;
constexpr double kHideSpent = 45;
// She comes back this far behind the target.
constexpr double kHideBehind = 24;
constexpr double kGraceSteps = 30;
// Below this draw of random(100), past the hide chance, a walk goes straight.
constexpr double kStraightDraw = 80;
// The afterimages lag this many history entries behind; the history keeps
// this many.
constexpr double kTrailFirst = 4;
constexpr double kTrailSecond = 8;
constexpr int kHistory = 10;

// Each enemy keeps the ids of the afterimages it made and drives only
// those, so that two of its kind leave each other's trails alone.
template <class Body> void EachAfterimage(GameFunction& f, const Body& body)
{
    const GameValue first = f.me[g_var_shadow1], second = f.me[g_var_shadow2];
    for (GameWith with(f, first); with.Next();)
        body();
    for (GameWith with(f, second); with.Next();)
        body();
}

void ShowAfterimages(GameFunction& f, bool shown)
{
    EachAfterimage(f, [&] { f.me[g_var_visible] = shown; });
}

// A new afterimage on the enemy, lagging this many history entries; its id.
GameValue MakeAfterimage(GameFunction& f, double lag)
{
    auto& me = f.me;
    const GameValue image = f.Script(tsl_Script_create, me[g_var_x], me[g_var_y], OBJ_o_enemy07_shadow);
    image[g_var_pos] = lag;
    return image;
}

// Where she was: one entry a step, the afterimages placed from the entries
// their lag behind the newest.
void Remember(GameFunction& f)
{
    auto& me = f.me;
    const GameValue xs = me[g_var_xs], ys = me[g_var_ys], is = me[g_var_is], ig = me[g_var_ig];
    f.Line(80); f.Call(g_fn_ds_list_add, xs, me[g_var_x]);
    f.Line(81); f.Call(g_fn_ds_list_add, ys, me[g_var_y]);
    f.Line(82); f.Call(g_fn_ds_list_add, is, me[g_var_image_xscale]);
    f.Line(83); f.Call(g_fn_ds_list_add, ig, me[g_var_image_index]);
    f.Line(84); const GameValue n = f.Call(g_fn_ds_list_size, xs);
    f.Line(85); EachAfterimage(f, [&] {
        const GameValue at = n - f.me[g_var_pos];
        f.me[g_var_x] = f.Call(g_fn_ds_list_find_value, xs, at);
        f.me[g_var_y] = f.Call(g_fn_ds_list_find_value, ys, at);
        f.me[g_var_image_xscale] = f.Call(g_fn_ds_list_find_value, is, at);
        f.me[g_var_image_index] = f.Call(g_fn_ds_list_find_value, ig, at);
    });
    f.Line(90); if (n > kHistory) {
        f.Call(g_fn_ds_list_delete, xs, 0);
        f.Call(g_fn_ds_list_delete, ys, 0);
        f.Call(g_fn_ds_list_delete, is, 0);
        f.Call(g_fn_ds_list_delete, ig, 0);
    }
}

// The rush ends on its time; until then it turns at the view's sides.
void Rush(GameFunction& f)
{
    auto& me = f.me;
    f.Line(60); if (StateTimeUp(f)) {
        f.Line(61); ShowAfterimages(f, false);
        f.Line(62); me[g_var_run_time] = kRushEvery;
        f.Line(63); f.Script(tsl_Script_deact_hitbox);
        f.Line(64); Halt(f);
        f.Line(65); f.Script(tsl_Script_anim_switch, kSquat);
        return;
    }
    f.Line(67); const GameValue left = f.Script(tsl_Script_cam_x);
    f.Line(68); if ((me[g_var_xspd] < 0 && me[g_var_x] < left - kRushTurn) || (me[g_var_xspd] > 0 && me[g_var_x] > left + kViewWidth - kRushTurn)) {
        f.Line(69); me[g_var_image_xscale] = -me[g_var_image_xscale];
        f.Line(70); me[g_var_xspd] = -me[g_var_xspd];
    }
}

// The two images of a hide drift apart while she fades and close up again
// where she comes back.
void HideDrift(GameFunction& f)
{
    auto& me = f.me;
    f.Line(72); if (me[g_var_anim_index] == 0) me[g_var_draw_dx] += 1;
    else if (me[g_var_anim_index] == 2) me[g_var_draw_dx] -= 1;
}

bool MayRush(const GameValue& anim)
{
    return anim == kWalk || anim == kStand || anim == kWalk2 || anim == kBack;
}

} // namespace

GAME_EVENT(o_enemy07c, Create, 0)
{
    CreateFighter(f, kShogra, {.name = 4, .hp = {3, 300}, .walk = {5, 1.35, 1.15}, .numbers = {{2, g_var_head, 22}, {9, g_var_run_time, kRushEvery}}});
    f.Line(10); me[g_var_xs] = f.Call(g_fn_ds_list_create);
    f.Line(11); me[g_var_ys] = f.Call(g_fn_ds_list_create);
    f.Line(12); me[g_var_is] = f.Call(g_fn_ds_list_create);
    f.Line(13); me[g_var_ig] = f.Call(g_fn_ds_list_create);
    f.Line(14); me[g_var_hiderd] = 0;
    f.Line(15); for (int i = 0; i < kHistory; ++i) {
        f.Line(16); f.Call(g_fn_ds_list_add, me[g_var_xs], me[g_var_x]);
        f.Line(17); f.Call(g_fn_ds_list_add, me[g_var_ys], me[g_var_y]);
        f.Line(18); f.Call(g_fn_ds_list_add, me[g_var_is], me[g_var_image_xscale]);
        f.Line(19); f.Call(g_fn_ds_list_add, me[g_var_ig], me[g_var_image_index]);
    }
    f.Line(21); me[g_var_shadow1] = MakeAfterimage(f, kTrailFirst);
    f.Line(22); me[g_var_shadow2] = MakeAfterimage(f, kTrailSecond);
    f.Line(23); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy07c_Create_0);
    f.Line(24); me[g_var_defend_action] = f.Method(CODE_Script_defend_action_tsl_Object_o_enemy07c_Create_0);
}

// One draw: below hiderd a hide (again, if already hiding), then below 80
// the straight walk, else the flank.
GAME_METHOD(walk, o_enemy07c, Create, 0)
{
    f.Line(25); const GameValue r = Random(f, 100);
    f.Line(26); if (r < me[g_var_hiderd]) {
        f.Line(27); if (me[g_var_anim] == kHide) f.Script(tsl_Script_anim_restart);
        else f.Script(tsl_Script_anim_switch, kHide);
    } else {
        f.Line(29); f.Script(tsl_Script_anim_switch, r < kStraightDraw ? kWalk : kWalk2);
    }
    return f.Return();
}

// She never blocks; a hit while she is juggled makes a hide likelier.
GAME_METHOD(defend_action, o_enemy07c, Create, 0)
{
    f.Line(31); if (me[g_var_anim] == kDiaup) me[g_var_hiderd] = Math_Min(me[g_var_hiderd] + kHideHit, kHideTop);
    f.Line(32); return f.Return(0);
}

// Each knock-down she gets up from makes a hide likelier.
GAME_METHOD(lie_update, o_enemy07c, Other, 10)
{
    f.Line(10); me[g_var_hiderd] = Math_Min(me[g_var_hiderd] + kHideLie, kHideTop);
    f.Line(11); f.Script(tsl_Script_anim_switch, kSquat);
    return f.Return();
}

GAME_METHOD(hide_start, o_enemy07c, Other, 10)
{
    f.Line(13); me[g_var_miss] = 1;
    f.Line(14); Halt(f);
    f.Line(16); me[g_var_draw_dx] = 0;
    f.Line(17); me[g_var_hiderd] = Math_Max(0, me[g_var_hiderd] - kHideSpent);
    return f.Return();
}

// Gone at step 16, back behind the target at step 60, and at the end she
// strikes a target in reach.
GAME_METHOD(hide_update, o_enemy07c, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(20); if (frame == 1) {
        me[g_var_visible] = false;
    } else if (frame == 2) {
        f.Line(22); me[g_var_visible] = true;
        f.Line(23); f.CallValue(me[g_var_find_tag]);
        f.Line(24); if (me[g_var_tag]) {
            f.Line(25); me[g_var_x] = me[g_var_tag][g_var_x] - me[g_var_tag][g_var_image_xscale] * kHideBehind;
            f.Line(26); me[g_var_by] = me[g_var_tag][g_var_by];
            f.Line(27); me[g_var_y] = me[g_var_by];
        }
    } else if (frame == 0) {
        f.Line(30); me[g_var_miss] = 0;
        f.Line(31); me[g_var_miss_time] = global[g_var_time] + kGraceSteps;
        f.Line(32); if (!me[g_var_tag]) f.Script(tsl_Script_anim_switch, kStand);
        else if (InReach(f)) {
            f.Line(34); f.CallValue(me[g_var_player_dir]);
            f.Line(35); f.Script(tsl_Script_anim_switch, kPunch3);
        } else {
            f.Line(37); f.CallValue(me[g_var_walk]);
        }
    }
    return f.Return();
}

// A flinching jab, then a sliding knock-down.
GAME_METHOD(punch3_update, o_enemy07c, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(40); if (frame == 1) {
        f.Script(tsl_Script_act_hitbox, 23, -15, SPR_box_punch, me[g_var_ap], SND_hit, 0, me[g_var_aydis], 1);
    } else if (frame == 2) {
        f.Line(42); f.Script(tsl_Script_deact_hitbox);
    } else if (frame == 3) {
        f.Line(44); f.Script(tsl_Script_act_hitbox, 20, -20, SPR_box_punch, me[g_var_ap] + 2, SND_hit, 1, me[g_var_aydis], 1);
        f.Line(45); me[g_var_xspd] = me[g_var_image_xscale] * 1.6;
    } else if (frame == 0) {
        f.Line(47); f.Script(tsl_Script_deact_hitbox);
        f.Line(48); f.Script(tsl_Script_anim_switch, kStand);
    }
    return f.Return();
}

// The crouch before the rush: untouchable, facing the target, or without
// one away from the view's edge she is at.
GAME_METHOD(run_start, o_enemy07c, Other, 10)
{
    f.Line(50); Halt(f);
    f.Line(52); me[g_var_miss] = 1;
    f.Line(53); const GameValue left = f.Script(tsl_Script_cam_x);
    f.Line(54); if (me[g_var_x] <= left + kRushTurn) me[g_var_image_xscale] = 1;
    else if (me[g_var_x] >= left + kViewWidth - kRushTurn) me[g_var_image_xscale] = -1;
    f.Line(56); f.CallValue(me[g_var_player_dir]);
    return f.Return();
}

// The rush shows her afterimages and keeps one hitbox all along.
GAME_METHOD(runa_start, o_enemy07c, Other, 10)
{
    f.Line(60); ShowAfterimages(f, true);
    f.Line(61); me[g_var_xspd] = me[g_var_image_xscale] * kRushXspd;
    f.Line(62); me[g_var_yspd] = f.Call(g_fn_choose, -1, 1) * kRushYspd;
    f.Line(63); me[g_var_act_time] = kRushSteps;
    f.Line(64); f.Script(tsl_Script_act_hitbox, 5, -22, SPR_box_long, me[g_var_ap] + 10, SND_hit, 1, me[g_var_aydis] + 4, 1);
    return f.Return();
}

GAME_EVENT(o_enemy07c, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kHide, f.Struct(g_var____struct___280, CODE_Script____struct___280_tsl_Object_o_enemy07c_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(15, 15, 15)}, {g_var_time, f.Array(16, 60, 76)}, {g_var_start, me[g_var_hide_start]}, {g_var_update, me[g_var_hide_update]}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kPunch3, f.Struct(g_var____struct___281, CODE_Script____struct___281_tsl_Object_o_enemy07c_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(10, 11, 10, 13)}, {g_var_time, f.Array(5, 17, 22, 36)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch3_update]}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kRun, f.Struct(g_var____struct___282, CODE_Script____struct___282_tsl_Object_o_enemy07c_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(15)}, {g_var_time, f.Array(50)}, {g_var_start, me[g_var_run_start]}, {g_var_update, me[g_var_run_update]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kRuna, f.Struct(g_var____struct___283, CODE_Script____struct___283_tsl_Object_o_enemy07c_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(16, 17, 18, 19)}, {g_var_time, f.Array(4, 8, 12, 16)}, {g_var_start, me[g_var_runa_start]}}));
}

// Thessa's decisions with the combo as the attack; then the rush and the
// hide, the move (a rush bounces off walls in depth), the afterimages'
// history while alive and the countdown to the next rush.
GAME_EVENT(o_enemy07c, Other, 12)
{
    const GameValue anim = me[g_var_anim];
    if (Decide(f, kPunch3)) return;
    if (anim == kRuna) Rush(f);
    else if (anim == kHide) HideDrift(f);
    f.Line(75); f.Script(tsl_Script_move_x);
    f.Line(76); if (f.Script(tsl_Script_move_y) && me[g_var_anim] == kRuna) me[g_var_yspd] = -me[g_var_yspd];
    f.Line(77); me[g_var_depth] = -me[g_var_y];
    f.Line(78); if (me[g_var_hp] > 0) Remember(f);
    f.Line(92); me[g_var_run_time] -= 1;
    f.Line(93); if (me[g_var_run_time] <= 0 && f.Script(tsl_Script_in_view, 4) && MayRush(me[g_var_anim])) f.Script(tsl_Script_anim_switch, kRun);
}

// A hide shows two faded copies drifting apart; everything else is drawn
// as Thessa is.
GAME_EVENT(o_enemy07c, Draw, 0)
{
    f.Line(1); if (me[g_var_anim] != kHide) {
        DrawOffset(f, OffsetOf);
        return;
    }
    f.Line(2); f.Script(tsl_Script_draw_shadow);
    f.Line(3); const GameValue frame = f.Call(g_fn_round, me[g_var_image_index]);
    f.Line(5); f.Call(g_fn_draw_sprite_ext, me[g_var_sprite_index], frame, me[g_var_x] - me[g_var_draw_dx], me[g_var_y], me[g_var_image_xscale], me[g_var_image_yscale], 0, 16777215, 0.7);
    f.Line(6); f.Call(g_fn_draw_sprite_ext, me[g_var_sprite_index], frame, me[g_var_x] + me[g_var_draw_dx], me[g_var_y], me[g_var_image_xscale], me[g_var_image_yscale], 0, 16777215, 0.7);
}

// Her own afterimages and history go with her.
GAME_EVENT(o_enemy07c, CleanUp, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); EachAfterimage(f, [&] { f.Call(g_fn_instance_destroy); });
    f.Line(3); f.Call(g_fn_ds_list_destroy, me[g_var_xs]);
    f.Line(4); f.Call(g_fn_ds_list_destroy, me[g_var_ys]);
    f.Line(5); f.Call(g_fn_ds_list_destroy, me[g_var_is]);
    f.Line(6); f.Call(g_fn_ds_list_destroy, me[g_var_ig]);
}

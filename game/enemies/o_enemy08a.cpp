// Events of o_enemy08a and the methods they declare: "Ombrel", the family
// 08 bruiser. It jabs, uppercuts heroes in the air, backs off to dash at
// them, guards once enough damage has piled up and then runs at the hero,
// and grabs a hero it touches to squeeze and throw it.
#include "game/Module/GameStrings.h"
#include "game/combat/CombatShared.h"
#include "game/enemies/EnemyFighter.h"

using namespace EnemyFighter;
using namespace Ombrel;

namespace {

// The guard answers this much damage since the last one and spends this
// much of it.
constexpr double kGuardThreshold = 40;
constexpr double kGuardCost = 70;
// The uppercut reaches this far on x.
constexpr double kUppercutReach = 32;
// Below this draw of random(10) a landed jab is followed by backing off.
constexpr double kBackAfterHitDraw = 4;
// The dash slows by this share every step.
constexpr double kDashDecay = 0.08;
// The run stops this far inside the view; the grab turns the enemy round
// this far inside it so that the held hero stays in view.
constexpr double kRunMargin = 6;
constexpr double kGrabMargin = 32;
// The grab reaches one depth line further walking and two running.
constexpr double kWalkGrabDepth = 1;
constexpr double kRunGrabDepth = 2;

// The uppercut, once per knock-down, against a hittable hero in the air
// right in front.
bool Uppercut(GameFunction& f)
{
    auto& me = f.me;
    f.Line(20); if (!(me[g_var_ski] && me[g_var_ax] <= kUppercutReach && me[g_var_ay] <= me[g_var_aydis])) return false;
    f.Line(21); if (me[g_var_tag][g_var_anim_event] != kAirEvent || me[g_var_tag][g_var_miss]) return false;
    f.Line(22); Switch(f, kPunch2);
    return true;
}

// Moves at speed along dir.
void Along(GameFunction& f, const GameValue& speed)
{
    auto& me = f.me;
    f.Line(42); me[g_var_xspd] = f.Call(g_fn_lengthdir_x, speed, me[g_var_dir]);
    f.Line(43); me[g_var_yspd] = f.Call(g_fn_lengthdir_y, speed, me[g_var_dir]);
}

void WaitShown(GameFunction& f)
{
    auto& me = f.me;
    f.Line(2); if (!f.Script(tsl_Script_in_view, 4)) return;
    f.Line(3); me[g_var_miss] = 0;
    f.Line(4); me[g_var_visible] = true;
    f.Line(5); f.CallValue(me[g_var_view_dir]);
    f.Line(6); Switch(f, kStand);
}

void Back(GameFunction& f)
{
    auto& me = f.me;
    f.Line(50); if (StateTimeUp(f)) Switch(f, me[g_var_tag] ? kPunch3 : kStand);
}

void DashSlows(GameFunction& f)
{
    auto& me = f.me;
    f.Line(55); if (me[g_var_anim_index] != 2) return;
    f.Line(56); me[g_var_spd] = f.Call(g_fn_lerp, me[g_var_spd], 0, kDashDecay);
    f.Line(57); Along(f, me[g_var_spd]);
}

void Guarding(GameFunction& f)
{
    auto& me = f.me;
    f.Line(60); f.CallValue(me[g_var_player_dir]);
    f.Line(61); if (!StateTimeUp(f)) return;
    f.Line(62); if (!me[g_var_tag]) f.CallValue(me[g_var_find_tag]);
    f.Line(63); Switch(f, me[g_var_tag] ? kRun : kStand);
}

void Running(GameFunction& f)
{
    auto& me = f.me;
    f.Line(70); const GameValue left = f.Script(tsl_Script_cam_x);
    f.Line(71); if ((me[g_var_xspd] < 0 && me[g_var_x] <= left + kRunMargin) ||
                    (me[g_var_xspd] > 0 && me[g_var_x] >= left + kViewWidth - kRunMargin))
        Switch(f, kStand);
}

// The held hero is placed in front at a height, relative to the enemy.
void Hold(GameFunction& f, double ahead, double height)
{
    auto& me = f.me;
    f.Line(80); me[g_var_tag][g_var_x] = me[g_var_x] + me[g_var_image_xscale] * ahead;
    f.Line(81); me[g_var_tag][g_var_y] = me[g_var_by] - height;
}

// The hero, as self, is thrown off away from the enemy it faces.
void Launch(GameFunction& f)
{
    auto& me = f.me;
    f.Line(90); me[g_var_xspd] = -me[g_var_image_xscale] * 2;
    f.Line(91); me[g_var_yspd] = -5;
    f.Line(92); Switch(f, kDiaup);
}

// The held hero is still there: a position whose hero is gone does nothing.
bool Holding(GameFunction& f)
{
    return static_cast<bool>(f.Call(g_fn_instance_exists, f.me[g_var_tag]));
}

} // namespace

// Heads for where the hero stands at speed.
void Ombrel::Aim(GameFunction& f, const GameValue& speed)
{
    auto& me = f.me;
    f.Line(40); me[g_var_dir] = f.Call(g_fn_point_direction, me[g_var_x], me[g_var_y], me[g_var_tag][g_var_x], me[g_var_tag][g_var_by]);
    f.Line(41); Along(f, speed);
}

// A hero still held when the grab is cut short (the wave ends, the enemy
// goes) is thrown off as the grab's end would, so that it is not left
// frozen and untouchable. Only a grabbing enemy lets go: another one may
// have the same hero as its target. A hero that a room's end took first is
// no longer there with its states.
void Ombrel::LetGo(GameFunction& f)
{
    auto& me = f.me;
    f.Line(94); if (me[g_var_anim] != kKiss) return;
    f.Line(95); if (!me[g_var_tag] || !f.Call(g_fn_variable_instance_exists, me[g_var_tag], kAnim)) return;
    f.Line(96); if (me[g_var_tag][g_var_anim] != kBekiss && me[g_var_tag][g_var_anim] != kBekiss2) return;
    f.Line(97); for (GameWith with(f, me[g_var_tag]); with.Next();) Launch(f);
}

GAME_EVENT(o_enemy08a, Create, 0)
{
    CreateFighter(f, kOmbrel, {.mask = {2, 87}, .name = 4, .hp = {5, 280}, .walk = {6, 1.2, 1}, .numbers = {{3, g_var_head, 19}, {10, g_var_run_spd, 3}, {11, g_var_stand_tm, 10}, {12, g_var_walk_tm, 120}, {13, g_var_atk_dis, 34}, {14, g_var_ap, 14}, {15, g_var_ski, 1}, {16, g_var_hurt_hp, 0}}});
    f.Line(17); me[g_var_old_hp] = me[g_var_hp];
    f.Line(18); f.Call(g_fn_event_user, 0);
    f.Line(19); f.Call(g_fn_event_user, 1);
    f.Line(20); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy08a_Create_0);
    f.Line(23); me[g_var_defend_action] = f.Method(CODE_Script_defend_action_tsl_Object_o_enemy08a_Create_0);
}

// The guard: enough damage piled up since the last one blocks a hit taken
// on the ground and starts the guard.
GAME_METHOD(defend_action, o_enemy08a, Create, 0)
{
    f.Line(24); if (me[g_var_hurt_hp] >= kGuardThreshold && me[g_var_anim_event] == kGroundEvent) {
        f.Line(25); Switch(f, kStand2);
        f.Line(26); return f.Return(true);
    }
    f.Line(28); return f.Return(false);
}

// A walker grabs a hero on the ground, a runner any hero, on contact near
// its depth line, unless the hero cannot be hurt now.
GAME_EVENT(o_enemy08a, Collision, o_player)
{
    f.Line(1); if (Combat_Other(f, g_var_miss) || Combat_Other(f, g_var_miss_time) > global[g_var_time] ||
                   Combat_Other(f, g_var_born_time) > global[g_var_time] || global[g_var_hp][Combat_Other(f, g_var_n)] <= 0)
        return;
    f.Line(2); const GameValue depth = Math_Abs(Combat_Other(f, g_var_by) - me[g_var_by]);
    f.Line(3); const bool walking = me[g_var_anim] == kWalk && Combat_Other(f, g_var_anim_event) == kGroundEvent &&
                                    depth <= me[g_var_aydis] + kWalkGrabDepth;
    f.Line(4); const bool running = me[g_var_anim] == kRun && depth <= me[g_var_aydis] + kRunGrabDepth;
    f.Line(5); if (!walking && !running) return;
    f.Line(6); me[g_var_tag] = Combat_Other(f, g_var_id);
    f.Line(7); Switch(f, kKiss);
}

// Each knock-down makes the uppercut ready again.
GAME_METHOD(lie_update, o_enemy08a, Other, 10)
{
    f.Line(3); me[g_var_ski] = 1;
    f.Line(4); Switch(f, kSquat);
    return f.Return();
}

// A jab that landed may lead to backing off for the dash; a hero still in
// reach is jabbed again.
GAME_METHOD(punch_update, o_enemy08a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(31); if (frame == 1) {
        f.Line(32); me[g_var_hit] = 0;
        f.Line(33); f.Script(tsl_Script_act_hitbox, 15, -18, 103, me[g_var_ap], SND_hit, 0, me[g_var_aydis], 1);
    } else if (frame == 2) {
        f.Line(35); f.Script(tsl_Script_deact_hitbox);
    } else if (frame == 0) {
        f.Line(37); if (!me[g_var_tag]) {
            Switch(f, kStand);
            return f.Return();
        }
        f.Line(38); f.CallValue(me[g_var_player_dir]);
        f.Line(39); if (me[g_var_hit] && Random(f, 10) < kBackAfterHitDraw) {
            Switch(f, kBack);
            return f.Return();
        }
        f.Line(40); if (me[g_var_ax] <= me[g_var_atk_dis] && me[g_var_ay] <= me[g_var_aydis]) {
            f.Script(tsl_Script_anim_restart);
            return f.Return();
        }
        f.Line(42); f.CallValue(me[g_var_walk]);
    }
    return f.Return();
}

// The uppercut: untouchable from its start to its end.
GAME_METHOD(punch2_start, o_enemy08a, Other, 10)
{
    f.Line(46); f.Script(tsl_Script_deact_hitbox);
    f.Line(47); me[g_var_miss] = 1;
    f.Line(48); me[g_var_ski] = 0;
    f.Line(49); Halt(f);
    return f.Return();
}

GAME_METHOD(punch2_update, o_enemy08a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(53); if (frame == 2) {
        f.Line(54); f.Script(tsl_Script_act_hitbox, 9, -30, 23, me[g_var_ap] + 2, SND_hit, 1, me[g_var_aydis], 1);
    } else if (frame == 3) {
        f.Line(56); f.Script(tsl_Script_deact_hitbox);
    } else if (frame == 0) {
        f.Line(58); me[g_var_miss] = 0;
        f.Line(59); if (!me[g_var_tag]) f.CallValue(me[g_var_find_tag]);
        f.Line(60); if (me[g_var_tag]) f.CallValue(me[g_var_walk]);
        else Switch(f, kStand);
    }
    return f.Return();
}

// The dash creeps at where the hero stands (its start aims), then lunges
// there.
GAME_METHOD(punch3_update, o_enemy08a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(68); if (frame == 2) {
        f.Line(69); me[g_var_spd] = 8;
        f.Line(70); Along(f, me[g_var_spd]);
        f.Line(72); f.Script(tsl_Script_act_hitbox, 15, -22, 142, me[g_var_ap] + 6, SND_hit, 1, me[g_var_aydis] + 2, 1);
    } else if (frame == 0) {
        f.Line(74); f.Script(tsl_Script_deact_hitbox);
        f.Line(75); Switch(f, kStand);
    }
    return f.Return();
}

// The guard stands untouchable; it spends the damage it answers, and what
// lies beyond counts toward the next one.
GAME_METHOD(stand2_start, o_enemy08a, Other, 10)
{
    f.Line(78); f.Script(tsl_Script_deact_hitbox);
    f.Line(79); me[g_var_miss] = 1;
    f.Line(80); Halt(f);
    f.Line(82); me[g_var_act_time] = 40;
    f.Line(83); me[g_var_hurt_hp] = Math_Max(0, me[g_var_hurt_hp] - kGuardCost);
    return f.Return();
}

// The grab: facing into the view, the enemy holds the hero in front of it.
GAME_METHOD(kiss_start, o_enemy08a, Other, 10)
{
    f.Line(86); const GameValue left = f.Script(tsl_Script_cam_x);
    f.Line(87); if (me[g_var_x] < left + kGrabMargin) me[g_var_image_xscale] = 1;
    else if (me[g_var_x] > left + kViewWidth - kGrabMargin) me[g_var_image_xscale] = -1;
    f.Line(88); me[g_var_miss] = 1;
    f.Line(89); Halt(f);
    f.Line(90); me[g_var_tag][g_var_x] = me[g_var_x] + me[g_var_image_xscale] * 24;
    f.Line(91); me[g_var_tag][g_var_by] = me[g_var_by];
    f.Line(92); me[g_var_tag][g_var_y] = me[g_var_by] - 12;
    f.Line(93); me[g_var_tag][g_var_image_xscale] = -me[g_var_image_xscale];
    f.Line(94); for (GameWith with(f, me[g_var_tag]); with.Next();) Switch(f, kBekiss);
    return f.Return();
}

// Lifted, squeezed twice, then hurt once more and thrown off; a hero the
// squeezes finish is knocked away at once and the grab ends at its next
// hold. A position whose hero is gone does nothing.
GAME_METHOD(kiss_update, o_enemy08a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(97); if (frame == 1 || frame == 3 || frame == 5) {
        f.Line(98); if (!Holding(f)) Switch(f, kStand);
        else Hold(f, 16, 16);
    } else if (frame == 2 || frame == 4) {
        f.Line(101); if (!Holding(f)) return f.Return();
        f.Line(102); Hold(f, 20, 20);
        f.Line(103); for (GameWith with(f, me[g_var_tag]); with.Next();) {
            f.Line(104); if (f.CallValue(f.me[g_var_get_hurt], 10)) Launch(f);
            else {
                f.Line(106); f.Script(tsl_Script_play_sound, SND_crunch, 3);
                f.Line(107); Switch(f, kBekiss2);
            }
        }
        f.Line(110); if (global[g_var_hp][me[g_var_tag][g_var_n]] == 0) me[g_var_tag] = kNoOne;
    } else if (frame == 6) {
        f.Line(112); if (!Holding(f)) return f.Return();
        f.Line(113); Hold(f, 20, 20);
        f.Line(114); for (GameWith with(f, me[g_var_tag]); with.Next();) {
            f.Line(115); f.CallValue(f.me[g_var_get_hurt], 12);
            f.Line(116); Launch(f);
        }
    } else if (frame == 0) {
        f.Line(118); Switch(f, kStand);
    }
    return f.Return();
}

GAME_EVENT(o_enemy08a, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kCome, f.Struct(g_var____struct___800, CODE_Script____struct___800_tsl_Object_o_enemy08a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_come_start]}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWait2, f.Struct(g_var____struct___801, CODE_Script____struct___801_tsl_Object_o_enemy08a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___802, CODE_Script____struct___802_tsl_Object_o_enemy08a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(13, 26, 39, 52)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kBack, f.Struct(g_var____struct___803, CODE_Script____struct___803_tsl_Object_o_enemy08a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(13, 26, 39, 52)}, {g_var_start, me[g_var_back_start]}}));
    f.Line(6); f.Script(tsl_Script_anim_add, kRun, f.Struct(g_var____struct___804, CODE_Script____struct___804_tsl_Object_o_enemy08a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(23, 24, 25, 26)}, {g_var_time, f.Array(10, 20, 30, 40)}, {g_var_start, me[g_var_run_start]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___805, CODE_Script____struct___805_tsl_Object_o_enemy08a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(10, 11, 10)}, {g_var_time, f.Array(6, 18, 24)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(8); f.Script(tsl_Script_anim_add, kPunch2, f.Struct(g_var____struct___806, CODE_Script____struct___806_tsl_Object_o_enemy08a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(12, 13, 14, 15)}, {g_var_time, f.Array(4, 8, 12, 24)}, {g_var_start, me[g_var_punch2_start]}, {g_var_update, me[g_var_punch2_update]}}));
    f.Line(9); f.Script(tsl_Script_anim_add, kStand2, f.Struct(g_var____struct___807, CODE_Script____struct___807_tsl_Object_o_enemy08a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0, 19)}, {g_var_time, f.Array(4, 8)}, {g_var_start, me[g_var_stand2_start]}}));
    f.Line(10); f.Script(tsl_Script_anim_add, kPunch3, f.Struct(g_var____struct___808, CODE_Script____struct___808_tsl_Object_o_enemy08a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(20, 21, 22)}, {g_var_time, f.Array(6, 12, 30)}, {g_var_start, me[g_var_punch3_start]}, {g_var_update, me[g_var_punch3_update]}}));
    f.Line(11); f.Script(tsl_Script_anim_add, kKiss, f.Struct(g_var____struct___809, CODE_Script____struct___809_tsl_Object_o_enemy08a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(16, 17, 18, 17, 18, 17, 18)}, {g_var_time, f.Array(8, 16, 24, 32, 40, 48, 60)}, {g_var_start, me[g_var_kiss_start]}, {g_var_update, me[g_var_kiss_update]}}));
    f.Line(12); f.Script(tsl_Script_anim_end, kKiss, me[g_var_kiss_end]);
}

// The decisions of the ground states, then the move; a run ends at a wall.
GAME_EVENT(o_enemy08a, Other, 12)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) WaitInView(f);
    else if (anim == kWait2) WaitShown(f);
    else if (anim == kCome) ComeIn(f);
    else if (anim == kStand) Stand(f, kPunch, nullptr, Uppercut);
    else if (anim == kWalk) Walk(f, Uppercut, StandOrBackOff);
    else if (anim == kBack) Back(f);
    else if (anim == kPunch3) DashSlows(f);
    else if (anim == kStand2) Guarding(f);
    else if (anim == kRun) Running(f);
    f.Line(100); if (f.Script(tsl_Script_move_x) && me[g_var_anim] == kRun) Switch(f, kStand);
    f.Line(101); if (f.Script(tsl_Script_move_y) && me[g_var_anim] == kRun) Switch(f, kStand);
    f.Line(102); me[g_var_depth] = -me[g_var_y];
}

// Damage taken since the last report counts toward the guard.
GAME_EVENT(o_enemy08a, Other, 14)
{
    f.Line(1); me[g_var_hurt_hp] += me[g_var_old_hp] - me[g_var_hp];
    f.Line(2); me[g_var_old_hp] = me[g_var_hp];
}

GAME_EVENT(o_enemy08a, CleanUp, 0)
{
    f.Line(1); LetGo(f);
    f.Line(2); f.Call(g_fn_event_inherited);
}

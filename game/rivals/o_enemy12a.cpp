// Events of o_enemy12a and the methods they declare: the rival who fights
// with the third hero's moves. A punch, then the intent to throw: the walk
// presses on to touching distance and a hero touched on the ground is
// thrown over the rival's back. Blows taken may be escaped into a rush
// whose dash catches a hero into a jumping slam; every 1300 steps of ground
// control it winds up a long cyclone that bounces round the view.
#include "game/rivals/RivalShared.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

// The held hero's states.

constexpr int32_t kMask = 122;
constexpr double kGraceSteps = 30;
// The jumping kick starts with the hero this far away on x; with the throw
// in mind the walk closes in to this distance.
constexpr double kAirkickFrom = 48;
constexpr double kAirkickTo = 64;
constexpr double kTouching = 11;
constexpr double kRushBrake = 0.06;
constexpr double kCycloneEvery = 1300;
constexpr double kCycloneSteps = 360;
// The cyclone turns 6 pixels off the view's sides (outside on the left,
// inside on the right).
constexpr double kCycloneTurn = 6;
// A throw turns the rival within 48 pixels of a side, a catch within 32.
constexpr double kThrowEdge = 48;
constexpr double kCatchEdge = 32;
constexpr double kThrowDamage = 18;
constexpr double kSlamBonus = 18;
constexpr double kQuakeSteps = 14;

constexpr Rival::HitboxRow kPunchBox{13, -19, 92, 0, 28, 1, 0, 1, false};
constexpr Rival::HitboxRow kKickBox{14, -12, 92, 2, 28, 1, 0, 1, false};
constexpr Rival::HitboxRow kSlam{11, -5, 16, 18, 20, 1, 2, 0, false};
constexpr Rival::HitboxRow kSpin{2, -19, 82, 4, 20, 1, 3, 0, false};

// A variable of the running code's other: the touching hero in the
// collision, the rival while a with-block runs as the held hero.
GameVariable Other(GameFunction& f, const VariableSlotRecord& slot)
{
    return GameVariable(f.other, slot, nullptr, true);
}

bool AirkickReady(GameFunction& f)
{
    auto& me = f.me;
    f.Line(20); if (!(me[g_var_ski] && me[g_var_ay] <= me[g_var_aydis] && me[g_var_ax] >= kAirkickFrom && me[g_var_ax] <= kAirkickTo)) return false;
    f.Line(21); Switch(f, kAirkick);
    return true;
}

// With the throw in mind the walk closes in on x first and keeps pressing
// on at touching distance until the contact throws the hero.
bool WalkToThrow(GameFunction& f)
{
    auto& me = f.me;
    if (AirkickReady(f)) return true;
    f.Line(25); if (me[g_var_cat] != 1) return false;
    f.Line(26); if (me[g_var_ax] <= kTouching) {
        f.Line(27); if (me[g_var_ay] > me[g_var_aydis]) {
            f.Line(28); me[g_var_xspd] = 0;
            f.Line(29); me[g_var_yspd] = me[g_var_dy] * me[g_var_walk_yspd];
        }
    } else {
        f.Line(31); me[g_var_xspd] = me[g_var_image_xscale] * me[g_var_walk_xspd];
        f.Line(32); me[g_var_yspd] = 0;
    }
    return true;
}

// A walk whose time ran out dropped its target: the throw intent flips.
template <class WalkStep>
bool WalkFlippingIntent(GameFunction& f, WalkStep step)
{
    auto& me = f.me;
    const bool targeted = static_cast<bool>(me[g_var_tag]);
    const bool ended = step();
    f.Line(35); if (targeted && me[g_var_tag] == kNoOne) me[g_var_cat] = 1 - me[g_var_cat];
    return ended;
}

void Cyclone(GameFunction& f)
{
    auto& me = f.me;
    f.Line(40); me[g_var_act_time] -= 1;
    f.Line(41); if (me[g_var_act_time] <= 0) {
        f.Line(42); me[g_var_cyc_time] = kCycloneEvery;
        f.Line(43); f.Script(tsl_Script_deact_hitbox);
        f.Line(44); Halt(f);
        f.Line(45); Switch(f, kStand);
        return;
    }
    f.Line(47); const GameValue left = f.Script(tsl_Script_cam_x);
    f.Line(48); if ((me[g_var_xspd] < 0 && me[g_var_x] < left - kCycloneTurn) || (me[g_var_xspd] > 0 && me[g_var_x] > left + kViewWidth - kCycloneTurn)) {
        f.Line(49); me[g_var_image_xscale] = -GameValue(me[g_var_image_xscale]);
        f.Line(50); me[g_var_xspd] = -GameValue(me[g_var_xspd]);
    }
}

// Near a side of the view the rival turns: away from it (toward) for a
// throw (catch), so that the hero lands inside the view.
void FaceIntoView(GameFunction& f, double edge, double nearLeft)
{
    auto& me = f.me;
    const GameValue left = f.Script(tsl_Script_cam_x);
    if (me[g_var_x] < left + edge) me[g_var_image_xscale] = nearLeft;
    else if (me[g_var_x] > left + kViewWidth - edge) me[g_var_image_xscale] = -nearLeft;
}

bool OwnAirborne(const GameValue& anim)
{
    return anim == kAirkick || anim == kCatch || anim == kCatch2 || anim == kCatch2a;
}

} // namespace

FrameOffset EnemyFighter::OffsetOf_o_enemy12a(double frame)
{
    if (frame == 2 || frame == 3) return {-7, 2};
    if (frame == 15) return {-10, 0};
    return {};
}

GAME_EVENT(o_enemy12a, Create, 0)
{
    CreateFighter(f, kBrulo, {.mask = {2, kMask}, .name = 4, .hp = {5, 370}, .walk = {7, 1.1, 0.9}, .regen = 17, .user = 20, .numbers = {{3, g_var_head, 26}, {6, g_var_walk_tm, 150}, {11, g_var_stand_tm, 10}, {12, g_var_ap, 12}, {13, g_var_atk_dis, 28}, {14, g_var_cat, 0}, {15, g_var_ski, 1}, {16, g_var_rate, 0}, {19, g_var_cyc_time, kCycloneEvery}}});
    f.Line(22); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy12a_Create_0);
    f.Line(25); me[g_var_defend_action] = f.Method(CODE_Script_defend_action_tsl_Object_o_enemy12a_Create_0);
}

// A touched hero that can be grabbed: thrown while the rival walks and the
// hero stands on the ground, caught from the rush's dash frame on.
GAME_EVENT(o_enemy12a, Collision, o_player)
{
    const auto hero = [&](const VariableSlotRecord& slot) { return Other(f, slot); };
    f.Line(1); if (hero(g_var_miss) || hero(g_var_miss_time) > global[g_var_time] || hero(g_var_born_time) > global[g_var_time] || !(global[g_var_hp][hero(g_var_n)] > 0)) return;
    f.Line(2); const GameValue depthGap = Math_Abs(hero(g_var_by) - me[g_var_by]);
    f.Line(3); if (me[g_var_anim] == kWalk || me[g_var_anim] == kWalk2) {
        f.Line(4); if (hero(g_var_anim_event) == kGroundEvent && depthGap <= me[g_var_aydis]) {
            f.Line(5); me[g_var_tag] = hero(g_var_id);
            f.Line(6); Switch(f, kThrow);
        }
    } else if (me[g_var_anim] == kRush && me[g_var_anim_index] == 1 && depthGap <= me[g_var_aydis] + 1) {
        f.Line(9); me[g_var_tag] = hero(g_var_id);
        f.Line(10); Switch(f, kCatch);
    }
}

// Getting up: 30 steps untouchable, no throw in mind; a hero in reach is
// punched at once.
GAME_METHOD(squat_update, o_enemy12a, Other, 10)
{
    f.Line(1); me[g_var_ski] = 1;
    f.Line(2); me[g_var_miss] = 0;
    f.Line(3); me[g_var_cat] = 0;
    f.Line(4); me[g_var_miss_time] = global[g_var_time] + kGraceSteps;
    f.Line(5); if (!me[g_var_tag]) f.CallValue(me[g_var_find_tag]);
    f.Line(6); if (me[g_var_tag]) {
        f.Line(7); f.CallValue(me[g_var_player_dir]);
        f.Line(8); if (me[g_var_ax] <= me[g_var_atk_dis] && me[g_var_ay] <= me[g_var_aydis]) Switch(f, kPunch);
        else f.CallValue(me[g_var_walk]);
    } else {
        f.Line(11); Switch(f, kStand);
    }
    return f.Return();
}

GAME_METHOD(come_start, o_enemy12a, Other, 10)
{
    f.Line(1); me[g_var_visible] = true;
    f.Line(2); me[g_var_miss] = 1;
    f.Line(3); me[g_var_image_xscale] = -1;
    f.Line(4); me[g_var_xspd] = -2.6;
    f.Line(5); f.Script(tsl_Script_play_sound, SND_dash, 2);
    return f.Return();
}

GAME_METHOD(come_update, o_enemy12a, Other, 10)
{
    f.Line(1); Halt(f);
    f.Line(3); Switch(f, kWait2);
    return f.Return();
}

// After a punch the rival means to throw.
GAME_METHOD(punch_update, o_enemy12a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(1); if (frame == 1) {
        Rival::OpenHitbox(f, kPunchBox);
    } else if (frame == 2) {
        f.Line(3); f.Script(tsl_Script_deact_hitbox);
    } else if (frame == 0) {
        f.Line(5); f.me[g_var_cat] = 1;
        f.Line(6); Switch(f, kStand);
    }
    return f.Return();
}

GAME_METHOD(airkick_start, o_enemy12a, Other, 10)
{
    f.Line(1); me[g_var_ski] = 0;
    f.Line(2); me[g_var_yspd] = -3.2;
    f.Line(3); me[g_var_xspd] = me[g_var_image_xscale] * 1;
    return f.Return();
}

GAME_METHOD(airkick_update, o_enemy12a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(1); if (frame != 1) return f.Return();
    f.Line(2); f.me[g_var_xspd] = f.me[g_var_image_xscale] * 3.5;
    f.Line(3); Rival::OpenHitbox(f, kKickBox);
    return f.Return();
}

// The hero is lifted in front of the rival, both facing the same way.
GAME_METHOD(throw_start, o_enemy12a, Other, 10)
{
    f.Line(1); Halt(f);
    f.Line(3); me[g_var_miss] = 1;
    f.Line(4); me[g_var_cat] = 0;
    f.Line(5); f.Script(tsl_Script_play_sound, SND_throw, 2);
    f.Line(6); FaceIntoView(f, kThrowEdge, -1);
    const GameValue held = me[g_var_tag];
    f.Line(8); for (GameWith with(f, held); with.Next();) {
        f.Line(9); me[g_var_image_xscale] = Other(f, g_var_image_xscale);
        f.Line(10); me[g_var_x] = Other(f, g_var_x) + me[g_var_image_xscale] * 24;
        f.Line(11); me[g_var_y] = Other(f, g_var_y) - 8;
        f.Line(12); me[g_var_by] = Other(f, g_var_by);
        f.Line(13); Switch(f, kBethrow);
    }
    return f.Return();
}

// Over the back at step 10, down with 18 damage at step 20.
GAME_METHOD(throw_update, o_enemy12a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    const GameValue held = me[g_var_tag];
    f.Line(1); if (frame == 2) {
        f.Line(2); f.Script(tsl_Script_play_sound, SND_hit, 3);
        f.Line(3); for (GameWith with(f, held); with.Next();) {
            f.Line(4); me[g_var_y] = Other(f, g_var_y);
            f.Line(5); me[g_var_x] = Other(f, g_var_x) - Other(f, g_var_image_xscale) * 34;
            f.Line(6); Switch(f, kBethrow2);
        }
    } else if (frame == 3) {
        f.Line(9); for (GameWith with(f, held); with.Next();) {
            f.Line(10); f.CallValue(me[g_var_get_hurt], kThrowDamage);
            f.Line(11); me[g_var_xspd] = -GameValue(me[g_var_image_xscale]) * 0.5;
            f.Line(12); me[g_var_yspd] = -4;
            f.Line(13); Switch(f, kDiaup);
        }
        f.Line(15); me[g_var_tag] = kNoOne;
    } else if (frame == 0) {
        f.Line(17); me[g_var_miss] = 0;
        f.Line(18); Switch(f, kStand);
    }
    return f.Return();
}

// The escape: untouchable from here until the hop after a slam.
GAME_METHOD(rush_start, o_enemy12a, Other, 10)
{
    f.Line(1); me[g_var_miss] = 1;
    f.Line(2); me[g_var_rate] = 0;
    f.Line(3); Halt(f);
    f.Line(5); f.Script(tsl_Script_deact_hitbox);
    return f.Return();
}

GAME_METHOD(rush_update, o_enemy12a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(1); if (frame == 1) {
        f.me[g_var_xspd] = f.me[g_var_image_xscale] * 8;
    } else if (frame == 0) {
        f.Line(2); Switch(f, kStand);
    }
    return f.Return();
}

// The jump with the hero held in front, facing the rival.
GAME_METHOD(catch_start, o_enemy12a, Other, 10)
{
    f.Line(1); me[g_var_yspd] = -6;
    f.Line(2); me[g_var_xspd] = 0;
    f.Line(3); FaceIntoView(f, kCatchEdge, 1);
    const GameValue held = me[g_var_tag];
    f.Line(5); for (GameWith with(f, held); with.Next();) {
        f.Line(6); me[g_var_image_xscale] = -GameValue(Other(f, g_var_image_xscale));
        f.Line(7); me[g_var_x] = Other(f, g_var_x) + Other(f, g_var_image_xscale) * 18;
        f.Line(8); me[g_var_y] = Other(f, g_var_y) - 8;
        f.Line(9); me[g_var_depth] = 1 - GameValue(Other(f, g_var_by));
        f.Line(10); me[g_var_by] = Other(f, g_var_by);
        f.Line(11); Switch(f, kBecatch);
    }
    return f.Return();
}

// Upside down at the top of the jump.
GAME_METHOD(catch_update, o_enemy12a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(1); if (frame != 1) return f.Return();
    const GameValue held = me[g_var_tag];
    f.Line(2); for (GameWith with(f, held); with.Next();) {
        f.Line(3); me[g_var_image_yscale] = -1;
        f.Line(4); me[g_var_y] = Other(f, g_var_y) - 24;
    }
    return f.Return();
}

GAME_METHOD(catch2_start, o_enemy12a, Other, 10)
{
    f.Line(1); Halt(f);
    f.Line(3); f.Script(tsl_Script_play_sound, SND_hit, 3);
    f.Line(4); Rival::OpenHitbox(f, kSlam);
    f.Line(5); f.CallMember(OBJ_o_stage, g_var_set_quake, kQuakeSteps);
    return f.Return();
}

// The slam ends: the hero lands hurt, and the rival hops back.
GAME_METHOD(catch2_update, o_enemy12a, Other, 10)
{
    f.Line(1); f.Script(tsl_Script_deact_hitbox);
    f.Line(2); Switch(f, kCatch2a);
    const GameValue held = me[g_var_tag];
    f.Line(3); for (GameWith with(f, held); with.Next();) {
        f.Line(4); me[g_var_image_yscale] = 1;
        f.Line(5); f.CallValue(me[g_var_get_hurt], Other(f, g_var_ap) + kSlamBonus);
        f.Line(6); me[g_var_y] = Other(f, g_var_y);
        f.Line(7); Switch(f, kDiaup3);
    }
    f.Line(9); me[g_var_tag] = kNoOne;
    return f.Return();
}

GAME_METHOD(catch2a_start, o_enemy12a, Other, 10)
{
    f.Line(1); me[g_var_miss] = 0;
    f.Line(2); me[g_var_xspd] = -GameValue(me[g_var_image_xscale]) * 1;
    f.Line(3); me[g_var_yspd] = -2.8;
    return f.Return();
}

GAME_METHOD(cyclone_start, o_enemy12a, Other, 10)
{
    f.Line(1); me[g_var_xspd] = me[g_var_image_xscale] * 7;
    f.Line(2); me[g_var_yspd] = f.Call(g_fn_choose, -1, 1) * 1.2;
    f.Line(3); me[g_var_act_time] = kCycloneSteps;
    f.Line(4); Rival::OpenHitbox(f, kSpin);
    return f.Return();
}

GAME_METHOD(squat2_start, o_enemy12a, Other, 10)
{
    f.Line(1); Halt(f);
    f.Line(3); f.me[g_var_miss] = 1;
    return f.Return();
}

GAME_EVENT(o_enemy12a, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kCome, f.Struct(g_var____struct___214, CODE_Script____struct___214_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(17)}, {g_var_time, f.Array(20)}, {g_var_start, me[g_var_come_start]}, {g_var_update, me[g_var_come_update]}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWait2, f.Struct(g_var____struct___215, CODE_Script____struct___215_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___216, CODE_Script____struct___216_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 7)}, {g_var_time, f.Array(14, 28, 42, 56)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kWalk2, f.Struct(g_var____struct___217, CODE_Script____struct___217_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 7)}, {g_var_time, f.Array(14, 28, 42, 56)}, {g_var_start, me[g_var_walk2_start]}}));
    f.Line(6); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___218, CODE_Script____struct___218_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(9, 10, 9)}, {g_var_time, f.Array(5, 18, 22)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kAirkick, f.Struct(g_var____struct___219, CODE_Script____struct___219_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(11, 12)}, {g_var_time, f.Array(8, 100)}, {g_var_start, me[g_var_airkick_start]}, {g_var_update, me[g_var_airkick_update]}}));
    f.Line(8); f.Script(tsl_Script_anim_add, kThrow, f.Struct(g_var____struct___220, CODE_Script____struct___220_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(13, 14, 15, 14, 13)}, {g_var_time, f.Array(4, 10, 20, 26, 30)}, {g_var_start, me[g_var_throw_start]}, {g_var_update, me[g_var_throw_update]}}));
    f.Line(9); f.Script(tsl_Script_anim_add, kRush, f.Struct(g_var____struct___221, CODE_Script____struct___221_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(16, 17)}, {g_var_time, f.Array(24, 42)}, {g_var_start, me[g_var_rush_start]}, {g_var_update, me[g_var_rush_update]}}));
    f.Line(10); f.Script(tsl_Script_anim_add, kCatch, f.Struct(g_var____struct___222, CODE_Script____struct___222_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(18, 19)}, {g_var_time, f.Array(20, 100)}, {g_var_start, me[g_var_catch_start]}, {g_var_update, me[g_var_catch_update]}}));
    f.Line(11); f.Script(tsl_Script_anim_add, kCatch2, f.Struct(g_var____struct___223, CODE_Script____struct___223_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(20)}, {g_var_time, f.Array(2)}, {g_var_start, me[g_var_catch2_start]}, {g_var_update, me[g_var_catch2_update]}}));
    f.Line(12); f.Script(tsl_Script_anim_add, kCatch2a, f.Struct(g_var____struct___224, CODE_Script____struct___224_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(20)}, {g_var_start, me[g_var_catch2a_start]}}));
    f.Line(13); f.Script(tsl_Script_anim_add, kSquat2, f.Struct(g_var____struct___225, CODE_Script____struct___225_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(5)}, {g_var_time, f.Array(30)}, {g_var_start, me[g_var_squat2_start]}, {g_var_update, me[g_var_squat2_update]}}));
    f.Line(14); f.Script(tsl_Script_anim_add, kCyclone, f.Struct(g_var____struct___226, CODE_Script____struct___226_tsl_Object_o_enemy12a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(21, 22, 23, 24)}, {g_var_time, f.Array(4, 8, 12, 16)}, {g_var_start, me[g_var_cyclone_start]}}));
}

// The ground control; a jumping kick ends it before the move. The wind-up
// of the cyclone comes at the first chance once its time has run out.
GAME_EVENT(o_enemy12a, Other, 12)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) {
        WaitInView(f);
    } else if (anim == kStand) {
        Stand(f, kPunch);
    } else if (anim == kWalk) {
        if (WalkFlippingIntent(f, [&] { return Walk(f, WalkToThrow); }) && Rival::Kicked(f)) return;
    } else if (anim == kWalk2) {
        if (WalkFlippingIntent(f, [&] { return Walk2(f, AirkickReady); }) && Rival::Kicked(f)) return;
    } else if (anim == kRush) {
        f.Line(60); if (me[g_var_anim_index] == 0) f.CallValue(me[g_var_player_dir]);
        f.Line(61); if (me[g_var_xspd] != 0) me[g_var_xspd] = f.Call(g_fn_lerp, me[g_var_xspd], 0, kRushBrake);
    } else if (anim == kCyclone) {
        Cyclone(f);
    }
    f.Line(90); f.Script(tsl_Script_move_x);
    f.Line(91); if (f.Script(tsl_Script_move_y) && me[g_var_anim] == kCyclone) me[g_var_yspd] = -GameValue(me[g_var_yspd]);
    f.Line(92); me[g_var_depth] = -GameValue(me[g_var_y]);
    f.Line(93); me[g_var_cyc_time] -= 1;
    f.Line(94); if (me[g_var_cyc_time] <= 0 && f.Script(tsl_Script_in_view) &&
                    (me[g_var_anim] == kWalk || me[g_var_anim] == kStand || me[g_var_anim] == kWalk2))
        Switch(f, kSquat2);
}

// The rival's own leaps and the carried hero; every other airborne state
// is the parent's.
GAME_EVENT(o_enemy12a, Other, 13)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (!OwnAirborne(anim)) {
        f.Line(2); f.Call(g_fn_event_inherited);
        return;
    }
    f.Line(4); if (f.Script(tsl_Script_move_air_y, true)) {
        f.Line(5); if (anim == kCatch) {
            Switch(f, kCatch2);
        } else if (anim == kCatch2a) {
            f.Line(7); Switch(f, kStand);
        } else if (anim == kAirkick) {
            f.Line(9); f.Script(tsl_Script_deact_hitbox);
            f.Line(10); Switch(f, kStand);
        }
    }
    f.Line(12); f.CallValue(me[g_var_enemy_move_x]);
    f.Line(13); if (me[g_var_anim] != kCatch) return;
    const GameValue held = me[g_var_tag];
    const double lift = me[g_var_anim_index] != 0 ? 24 : 8;
    f.Line(14); for (GameWith with(f, held); with.Next();) {
        f.Line(15); me[g_var_y] = Other(f, g_var_y) - lift;
        f.Line(16); me[g_var_x] = Other(f, g_var_x) + Other(f, g_var_image_xscale) * 18;
    }
}

// Events of o_enemy10a and the methods they declare: the rival who fights
// with the first hero's moves. Jabs chain into an uppercut while they land,
// a hop turns into an air kick, a back step into a dash punch, getting up
// next to a hero into a rising spin, and blows taken build up the chance
// of a fireball thrown back as a counter.
#include "game/rivals/RivalShared.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

constexpr int32_t kMask = 122;
// A walker in reach stands for a draw below this, else backs off.
constexpr double kStandDraw = 65;
// The air kick starts with the hero this far away on x.
constexpr double kAirkickFrom = 48;
// Both ends of the band count: at 48 and at 64 the hop starts, at 65 it does not.
constexpr double kAirkickTo = 64;
// The counter's slide and the dash lose these parts of their speed a step.
constexpr double kSlideBrake = 0.1;
// Used as a lerp factor toward 0, so each step keeps 92 percent: 12 becomes 11.04, then about
// 10.16.
constexpr double kDashBrake = 0.08;
constexpr double kDashSpeed = 12;
// The fireball leaves the hand this far ahead and above the feet.
constexpr double kFireballAhead = 12;
constexpr double kFireballAbove = 14;
// Added to ap when the fireball is created: the starting ap of 6 gives 16.
constexpr double kFireballBonus = 10;

// Values follow the field order of HitboxRow, so a swapped pair of numbers would still compile.
// The fourth is added to ap and the seventh to aydis: with ap 6 this jab passes 6, while the
// uppercut's 14 makes 20.
constexpr Rival::HitboxRow kJab{11, -15, 36, 0, 20, 0, 0, 1, false};
constexpr Rival::HitboxRow kJab2{11, -15, 36, 2, 20, 0, 1, 1, false};
constexpr Rival::HitboxRow kUppercut{7, -25, 83, 14, 32, 2, 2, 1, false};
constexpr Rival::HitboxRow kAirkickBox{12, -10, 36, 4, 20, 1, 0, 1, false};
constexpr Rival::HitboxRow kSpin{0, -10, 49, 8, 20, 1, 2, 0, false};
constexpr Rival::HitboxRow kDash{13, -14, 92, 10, 32, 1, 2, 1, false};

// A walker on the hero's line at air-kick distance hops at it.
bool AirkickReady(GameFunction& f)
{
    auto& me = f.me;
    // The ski flag limits the hop: airkick_update clears it and GetUpSpinning sets it again, so
    // once a kick has opened the rival needs to get up from a fall before it hops again.
    f.Line(20); if (!(me[g_var_ski] && me[g_var_ay] <= me[g_var_aydis] && me[g_var_ax] >= kAirkickFrom && me[g_var_ax] <= kAirkickTo)) return false;
    f.Line(21); Switch(f, kAirkick);
    return true;
}

void StandOrBack(GameFunction& f)
{
    // A draw of 64 stands and one of 65 backs off, so about 35 in 100 draws choose the back step,
    // which Other_12 turns into the dash when its time is up.
    f.Line(30); Switch(f, Random(f, 100) < kStandDraw ? kStand : kBack);
}

// The end of a jab: a jab that landed leads to the next blow (the second to
// the untouchable uppercut); one that missed is thrown again while the hero
// stays in reach (the second as a first), else the rival walks after it.
void ChainJab(GameFunction& f, bool second)
{
    auto& me = f.me;
    // Without a target there is nobody to turn to and no reach to measure, so the chain ends
    // before either is tried.
    f.Line(40); if (!me[g_var_tag]) {
        Switch(f, kStand);
        return;
    }
    // Turned between blows, so a hero who has changed sides during the jab is faced by the next
    // one.
    f.Line(41); f.CallValue(me[g_var_player_dir]);
    // Each jab clears hit on frame 1 just before its hitbox opens, so the flag read here speaks
    // for this jab and not for an earlier one.
    f.Line(42); if (me[g_var_hit]) {
        // Set ahead of the uppercut's wind-up and kept through the leap; fall_start takes it back.
        f.Line(43); if (second) me[g_var_miss] = 1;
        f.Line(44); Switch(f, second ? kPunch3 : kPunch2);
    } else if (InReach(f)) {
        // The first jab can restart its own animation, but the second has to switch, since the
        // string begins again with the other move.
        f.Line(46); if (second) Switch(f, kPunch);
        else f.Script(tsl_Script_anim_restart);
    } else {
        f.Line(48); f.CallValue(me[g_var_walk]);
    }
}

bool OwnAirborne(const GameValue& anim)
{
    // Other_13 moves these four itself. A new leap with its own landing has to be added here, or
    // it goes to the inherited event instead.
    return anim == kPunch3a || anim == kFall || anim == kAirkick || anim == kCyclone;
}

} // namespace

FrameOffset EnemyFighter::OffsetOf_o_enemy10a(double frame)
{
    // The offset depends on the frame number alone; a frame not named here gets the default
    // FrameOffset.
    if (frame == 2 || frame == 3) return {-9, 0};
    if (frame == 20) return {-2, 0};
    if (frame == 29) return {-5, 0};
    if (frame == 31) return {2, 0};
    return {};
}

GAME_EVENT(o_enemy10a, Create, 0)
{
    // With ski at 1 the air kick is available from the start. With rate at 0 the counter has to be
    // earned: the first blow lifts the rate to 1.5, the second to 3.
    CreateFighter(f, kTarren, {.mask = {2, kMask}, .name = 5, .hp = {4, 340}, .walk = {7, 1.2, 1}, .regen = 15, .user = 17, .numbers = {{3, g_var_head, 24}, {6, g_var_stand_tm, 10}, {11, g_var_atk_dis, 26}, {12, g_var_ski, 1}, {13, g_var_ap, 6}, {14, g_var_rate, 0}}});
    // Stored on the instance because the shared code reaches it through me: GetUpSpinning calls
    // walk for a hero too far away, and ChainJab calls it after a miss out of reach.
    f.Line(19); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy10a_Create_0);
    f.Line(22); me[g_var_defend_action] = f.Method(CODE_Script_defend_action_tsl_Object_o_enemy10a_Create_0);
}

GAME_METHOD(punch_update, o_enemy10a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    // Frame 1 opens the hitbox and frame 2 closes it. Frame 0 is the wrap after the last image,
    // not the start of the jab, which is why the choice of the next move sits there.
    f.Line(1); if (frame == 1) {
        // Cleared before the hitbox opens; a hit left over from the last jab would chain a missed
        // one into the next blow.
        f.Line(2); me[g_var_hit] = 0;
        f.Line(3); Rival::OpenHitbox(f, kJab);
    } else if (frame == 2) {
        f.Line(5); f.Script(tsl_Script_deact_hitbox);
    } else if (frame == 0) {
        ChainJab(f, false);
    }
    return f.Return();
}

GAME_METHOD(punch2_update, o_enemy10a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(1); if (frame == 1) {
        f.Line(2); me[g_var_hit] = 0;
        f.Line(3); Rival::OpenHitbox(f, kJab2);
    } else if (frame == 2) {
        f.Line(5); f.Script(tsl_Script_deact_hitbox);
    } else if (frame == 0) {
        // The second jab differs from the first in its row and in this flag, which sends a landed
        // blow to the uppercut.
        ChainJab(f, true);
    }
    return f.Return();
}

GAME_METHOD(punch3a_start, o_enemy10a, Other, 10)
{
    f.Line(1); Rival::OpenHitbox(f, kUppercut);
    // The facing gives the sign: an image_xscale of -1 leaps left at 6.
    f.Line(2); me[g_var_xspd] = me[g_var_image_xscale] * 6;
    f.Line(3); me[g_var_yspd] = -5.6;
    return f.Return();
}

GAME_METHOD(punch3a_update, o_enemy10a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    // Forward speed lasts only through frame 0; from frame 1 on the uppercut travels straight up.
    f.Line(1); if (frame == 1) f.me[g_var_xspd] = 0;
    return f.Return();
}

GAME_METHOD(fall_start, o_enemy10a, Other, 10)
{
    // Ends what ChainJab began: the rival can be hit again from the top of the uppercut on, and
    // the next line closes the hitbox opened in punch3a_start.
    f.Line(1); f.me[g_var_miss] = 0;
    f.Line(2); f.Script(tsl_Script_deact_hitbox);
    return f.Return();
}

GAME_METHOD(airkick_start, o_enemy10a, Other, 10)
{
    // The hop drifts slowly at 0.8; the real approach comes at frame 1, when airkick_update raises
    // this to 3.
    f.Line(1); me[g_var_xspd] = me[g_var_image_xscale] * 0.8;
    f.Line(2); me[g_var_yspd] = -4.5;
    return f.Return();
}

// The kick opens at the top of the hop and stays open until the landing.
GAME_METHOD(airkick_update, o_enemy10a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(1); if (frame != 1) return f.Return();
    // Spent here and not at the start of the hop, so a hop cut short before frame 1 leaves the
    // kick available.
    f.Line(2); me[g_var_ski] = 0;
    f.Line(3); me[g_var_xspd] = me[g_var_image_xscale] * 3;
    // Replaces whatever is left of the rise, so the kick heads down from this frame on.
    f.Line(4); me[g_var_yspd] = 1;
    f.Line(5); Rival::OpenHitbox(f, kAirkickBox);
    return f.Return();
}

// The counter slides back untouchable; the build-up starts over.
GAME_METHOD(flarecast_start, o_enemy10a, Other, 10)
{
    // Against the facing: with image_xscale 1 this is -6, which Other_12 brakes to -5.4, then
    // -4.86.
    f.Line(1); me[g_var_xspd] = -GameValue(me[g_var_image_xscale]) * 6;
    f.Line(2); me[g_var_yspd] = 0;
    f.Line(3); me[g_var_miss] = 1;
    // The blow that set off the counter may have cut short a jab with its hitbox open; the frame
    // that would close it no longer comes.
    f.Line(4); f.Script(tsl_Script_deact_hitbox);
    f.Line(5); me[g_var_rate] = 0;
    return f.Return();
}

GAME_METHOD(flarecast_update, o_enemy10a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(1); if (frame == 5) {
        // Frame 5 is the last image, so the rival can be hit from the throw through the recovery.
        f.Line(2); me[g_var_miss] = 0;
        // The offset follows the facing: at x 100, y 200 and image_xscale -1 the fireball starts
        // at 88, 186.
        f.Line(3); f.Script(tsl_Script_create_bullet, me[g_var_x] + me[g_var_image_xscale] * kFireballAhead, me[g_var_y] - kFireballAbove, OBJ_o_blt_e03, me[g_var_ap] + kFireballBonus);
    } else if (frame == 0) {
        f.Line(5); Switch(f, kStand);
    }
    return f.Return();
}

GAME_METHOD(cyclone_start, o_enemy10a, Other, 10)
{
    f.Line(1); me[g_var_yspd] = -5;
    f.Line(2); me[g_var_miss] = 1;
    // No update method is registered for the spin, so this hitbox stays open until Other_13 closes
    // it on landing.
    f.Line(3); Rival::OpenHitbox(f, kSpin);
    return f.Return();
}

// The dash aims at the hero's feet.
GAME_METHOD(punch4_start, o_enemy10a, Other, 10)
{
    // Stops the drift of the back step, so the wind-up stands still until frame 2.
    f.Line(1); Halt(f);
    f.Line(3); me[g_var_miss] = 1;
    f.Line(4); if (me[g_var_tag]) {
        // The direction is taken once, before the wind-up. A hero who moves off during frames 0
        // and 1 is not followed.
        f.Line(5); me[g_var_dir] = f.Call(g_fn_point_direction, me[g_var_x], me[g_var_y], me[g_var_tag][g_var_x], me[g_var_tag][g_var_by]);
    } else {
        f.Line(7); Switch(f, kStand);
    }
    return f.Return();
}

GAME_METHOD(punch4_update, o_enemy10a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(1); if (frame == 2) {
        // Kept on the instance besides xspd and yspd, because Other_12 brakes this one value and
        // splits it again each step.
        f.Line(2); me[g_var_spd] = kDashSpeed;
        // Direction is in degrees, counter-clockwise from the right: 0 gives xspd 12 and yspd 0,
        // 180 gives xspd -12, and 90 gives yspd -12, which is up the screen.
        f.Line(3); me[g_var_xspd] = f.Call(g_fn_lengthdir_x, me[g_var_spd], me[g_var_dir]);
        f.Line(4); me[g_var_yspd] = f.Call(g_fn_lengthdir_y, me[g_var_spd], me[g_var_dir]);
        f.Line(5); Rival::OpenHitbox(f, kDash);
    } else if (frame == 3) {
        f.Line(7); Halt(f);
    } else if (frame == 0) {
        // An uninterrupted dash keeps its hitbox through frame 3 as well; it closes at this wrap.
        f.Line(9); f.Script(tsl_Script_deact_hitbox);
        f.Line(10); Switch(f, kStand);
    }
    return f.Return();
}

GAME_EVENT(o_enemy10a, Other, 11)
{
    // The parent's animations are registered first, then the rival's own. The start and update
    // methods are read while the structs are built, so they have to be on the instance before this
    // event runs.
    f.Line(1); f.Call(g_fn_event_inherited);
    // Event 2 marks the states that Other_12 handles and event 3 the airborne ones of Other_13; a
    // new animation needs the number that matches the event holding its branch.
    f.Line(2); f.Script(tsl_Script_anim_add, kCome, f.Struct(g_var____struct___7, CODE_Script____struct___7_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 7)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_come_start]}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWait2, f.Struct(g_var____struct___8, CODE_Script____struct___8_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___9, CODE_Script____struct___9_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 7)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kWalk2, f.Struct(g_var____struct___10, CODE_Script____struct___10_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 7)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_walk2_start]}}));
    f.Line(6); f.Script(tsl_Script_anim_add, kBack, f.Struct(g_var____struct___11, CODE_Script____struct___11_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 7)}, {g_var_time, f.Array(12, 24, 36, 48)}, {g_var_start, me[g_var_back_start]}}));
    // The times rise through the animation instead of giving each image's length: the middle
    // image, with the open hitbox, runs from 3 to 8.
    f.Line(7); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___12, CODE_Script____struct___12_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(9, 10, 9)}, {g_var_time, f.Array(3, 8, 11)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(8); f.Script(tsl_Script_anim_add, kPunch2, f.Struct(g_var____struct___13, CODE_Script____struct___13_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(11, 12, 11)}, {g_var_time, f.Array(4, 10, 13)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch2_update]}}));
    f.Line(9); f.Script(tsl_Script_anim_add, kPunch3, f.Struct(g_var____struct___14, CODE_Script____struct___14_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(13, 14)}, {g_var_time, f.Array(3, 6)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch3_update]}}));
    // One image three times over: the list is there for its timing, giving punch3a_update a frame
    // 1 at time 4 to cut the forward speed.
    f.Line(10); f.Script(tsl_Script_anim_add, kPunch3a, f.Struct(g_var____struct___15, CODE_Script____struct___15_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(15, 15, 15)}, {g_var_time, f.Array(4, 14, 100)}, {g_var_start, me[g_var_punch3a_start]}, {g_var_update, me[g_var_punch3a_update]}}));
    // A single image without times; the fall is left by landing, not by the animation.
    f.Line(11); f.Script(tsl_Script_anim_add, kFall, f.Struct(g_var____struct___16, CODE_Script____struct___16_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(16)}, {g_var_start, me[g_var_fall_start]}}));
    f.Line(12); f.Script(tsl_Script_anim_add, kAirkick, f.Struct(g_var____struct___17, CODE_Script____struct___17_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(17, 18)}, {g_var_time, f.Array(16, 100)}, {g_var_start, me[g_var_airkick_start]}, {g_var_update, me[g_var_airkick_update]}}));
    // Frame 5 begins at 26, so the counter has a wind-up of 26 before the fireball and a recovery
    // of 10 after it.
    f.Line(13); f.Script(tsl_Script_anim_add, kFlarecast, f.Struct(g_var____struct___18, CODE_Script____struct___18_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(23, 24, 25, 26, 27, 28)}, {g_var_time, f.Array(6, 12, 18, 22, 26, 36)}, {g_var_start, me[g_var_flarecast_start]}, {g_var_update, me[g_var_flarecast_update]}}));
    f.Line(14); f.Script(tsl_Script_anim_add, kCyclone, f.Struct(g_var____struct___19, CODE_Script____struct___19_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(19, 20, 21, 22)}, {g_var_time, f.Array(4, 8, 12, 16)}, {g_var_start, me[g_var_cyclone_start]}}));
    f.Line(15); f.Script(tsl_Script_anim_add, kPunch4, f.Struct(g_var____struct___20, CODE_Script____struct___20_tsl_Object_o_enemy10a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(29, 30, 31, 32)}, {g_var_time, f.Array(4, 8, 32, 38)}, {g_var_start, me[g_var_punch4_start]}, {g_var_update, me[g_var_punch4_update]}}));
}

// The behaviour step; an air kick ends it before the move.
GAME_EVENT(o_enemy10a, Other, 12)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) {
        WaitInView(f);
    } else if (anim == kCome) {
        f.Line(10); if (StateTimeUp(f)) {
            f.Line(11); me[g_var_miss] = 0;
            f.Line(12); Halt(f);
            f.Line(13); Switch(f, kWait2);
        }
    } else if (anim == kStand) {
        Stand(f, kPunch);
    } else if (anim == kWalk) {
        // Walk gets the rival's two choices as callbacks: the hop and the draw between standing
        // and backing off. A true result skips Move for this step.
        if (Walk(f, AirkickReady, StandOrBack)) return;
    } else if (anim == kWalk2) {
        Walk2(f);
    } else if (anim == kBack) {
        f.Line(50); if (StateTimeUp(f)) Switch(f, kPunch4);
    } else if (anim == kFlarecast) {
        // Each step takes a tenth off the slide, so it fades without changing sign; the test
        // spares the call once the speed is 0.
        f.Line(55); if (me[g_var_xspd] != 0) me[g_var_xspd] = f.Call(g_fn_lerp, me[g_var_xspd], 0, kSlideBrake);
    } else if (anim == kPunch4) {
        // Before frame 2 spd has not been set for this dash; splitting it earlier could bring back
        // an old speed and break the wind-up's halt.
        f.Line(60); if (me[g_var_anim_index] >= 2) {
            // Braking the length and splitting it again keeps the dash on its line, as both parts
            // shrink in the same proportion.
            f.Line(61); me[g_var_spd] = f.Call(g_fn_lerp, me[g_var_spd], 0, kDashBrake);
            f.Line(62); me[g_var_xspd] = f.Call(g_fn_lengthdir_x, me[g_var_spd], me[g_var_dir]);
            f.Line(63); me[g_var_yspd] = f.Call(g_fn_lengthdir_y, me[g_var_spd], me[g_var_dir]);
        }
    }
    Move(f, true);
}

// The rival's own leaps; every other airborne state is the parent's.
GAME_EVENT(o_enemy10a, Other, 13)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (!OwnAirborne(anim)) {
        f.Line(2); f.Call(g_fn_event_inherited);
        return;
    }
    // A true result is the landing. The uppercut has no case below, since it passes into the fall
    // first.
    f.Line(4); if (f.Script(tsl_Script_move_air_y, true)) {
        // The fall only switches, because fall_start has closed the hitbox already; the kick and
        // the spin still have theirs open.
        f.Line(5); if (anim == kFall) {
            Switch(f, kStand);
        } else if (anim == kAirkick || anim == kCyclone) {
            f.Line(7); f.Script(tsl_Script_deact_hitbox);
            f.Line(8); Switch(f, kStand);
        }
    }
    // Reads the state afresh, not the copy in anim, as the landing above may have switched it. A
    // negative yspd is a rise, so the fall begins at the top of the leap.
    f.Line(10); if (me[g_var_anim] == kPunch3a && me[g_var_yspd] >= 0) Switch(f, kFall);
    f.Line(11); f.CallValue(me[g_var_enemy_move_x]);
}

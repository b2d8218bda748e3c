// Events of o_enemy11a and the methods they declare: the rival who fights
// with the second hero's moves. A two-hit punch string up close, an
// uppercut for a hero in the air, a hop into a flying kick from mid range,
// a blocked blow answered by a lunging punch, and a spin on getting up.
#include "game/rivals/RivalShared.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

constexpr int32_t kMask = 122;
// At 1.5 a blow the rate is 19.5 after thirteen blows and stops at 20 on the fourteenth, so at
// best about one blow in five is countered.
constexpr double kRateCap = 20;
constexpr double kSlideBrake = 0.1;
// The uppercut meets a hero in the air this near on x; the jump kick
// starts from this band.
constexpr double kUppercutReach = 32;
// Both ends count, so the kick starts from 64 up to and including 80. The band lies wholly beyond
// the uppercut's reach of 32, so one distance never fits both moves.
constexpr double kKickFrom = 64;
constexpr double kKickTo = 80;

constexpr Rival::HitboxRow kJab{14, -15, 92, 0, 20, 0, 0, 1, false};
constexpr Rival::HitboxRow kStraight{12, -22, 142, 4, 20, 1, 1, 1, false};
constexpr Rival::HitboxRow kUppercut{10, -19, 43, 8, 44, 1, 1, 1, false};
// The strongest row: the starting ap of 8 plus 12 gives 20, against 12 for the straight and 16 for
// the uppercut.
constexpr Rival::HitboxRow kFlyingKick{11, -10, 12, 12, 20, 1, 2, 1, false};
// The one row with pow set, so OpenHitbox passes its extra last argument for this spin.
constexpr Rival::HitboxRow kSpin{0, -10, 49, 6, 20, 1, 2, 0, true};

// The two moves that interrupt standing and walking: the uppercut for a
// hero in the air above, the jump kick from mid range on its line. True
// when one started; after the kick the step ends without moving.
bool Interrupt(GameFunction& f)
{
    auto& me = f.me;
    // Reads fields of the target, so tag has to hold an instance when this runs. A hero whose miss
    // is set is left alone, as the uppercut would be spent on nothing.
    f.Line(20); if (me[g_var_ski] && me[g_var_ax] <= kUppercutReach && me[g_var_ay] <= me[g_var_aydis] &&
                    me[g_var_tag][g_var_anim_event] == kAirEvent && !me[g_var_tag][g_var_miss]) {
        f.Line(21); Switch(f, kPunch2);
        return true;
    }
    // Gated by kic and not by ski: the kick returns with the next blow taken, the uppercut only
    // after getting up.
    f.Line(22); if (me[g_var_kic] && me[g_var_ay] <= me[g_var_aydis] && me[g_var_ax] >= kKickFrom && me[g_var_ax] <= kKickTo) {
        f.Line(23); Switch(f, kAirkick);
        return true;
    }
    return false;
}

bool OwnAirborne(const GameValue& anim)
{
    // The entrance is in the list because this rival leaps in; its landing is handled in Other_13
    // with the other leaps.
    return anim == kCome || anim == kPunch2a || anim == kFall || anim == kAirkick || anim == kAirkicka || anim == kCyclone;
}

} // namespace

FrameOffset EnemyFighter::OffsetOf_o_enemy11a(double frame)
{
    if (frame == 2) return {-6, 0};
    if (frame == 3) return {-9, 5};
    if (frame == 11) return {2, 0};
    if (frame == 15 || frame == 24 || frame == 25) return {3, 0};
    if (frame == 28) return {-5, 0};
    return {};
}

GAME_EVENT(o_enemy11a, Create, 0)
{
    // Both ski and kic start at 1, so uppercut and jump kick are each available before the rival
    // has been hit or knocked down.
    CreateFighter(f, kKesh, {.mask = {2, kMask}, .name = 5, .hp = {4, 310}, .walk = {8, 1.4, 1.1}, .regen = 12, .user = 19, .numbers = {{3, g_var_head, 25}, {6, g_var_stand_tm, 10}, {7, g_var_walk_tm, 150}, {14, g_var_rate, 0}, {15, g_var_ski, 1}, {16, g_var_kic, 1}, {17, g_var_atk_dis, 30}, {18, g_var_ap, 8}}});
    f.Line(21); me[g_var_walk] = f.Method(CODE_Script_walk_tsl_Object_o_enemy11a_Create_0);
    f.Line(24); me[g_var_defend_action] = f.Method(CODE_Script_defend_action_tsl_Object_o_enemy11a_Create_0);
}

// Every blow that reaches the rival re-arms the jump kick.
GAME_METHOD(defend_action, o_enemy11a, Create, 0)
{
    const GameArgument attacker = f.Arg(0);
    // Set before the roll, so the kick comes back whether or not Counter answers the blow.
    f.Line(1); f.me[g_var_kic] = 1;
    // Counter's result is passed on unchanged: 2 when the lunge was started, 0 when the blow was
    // not countered.
    return f.Return(Rival::Counter(f, attacker, kRateCap, kPunch3));
}

// The leaping entrance from the right, untouchable until moved on.
GAME_METHOD(come_start, o_enemy11a, Other, 10)
{
    f.Line(1); me[g_var_visible] = true;
    f.Line(2); me[g_var_miss] = 1;
    // Facing and speed are fixed to the left instead of being turned toward a hero, so this
    // entrance works only from the right side.
    f.Line(3); me[g_var_image_xscale] = -1;
    f.Line(4); me[g_var_xspd] = -3.4;
    f.Line(5); me[g_var_yspd] = -3;
    f.Line(6); f.Script(tsl_Script_play_sound, SND_heavy, 2);
    return f.Return();
}

// The jab, then the straight.
GAME_METHOD(punch_update, o_enemy11a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    // The seven images make two blows: the jab is open on frame 1, the straight on frame 5, and
    // frames 2 and 6 close them. The string runs through whether or not the jab lands.
    f.Line(1); if (frame == 1) {
        Rival::OpenHitbox(f, kJab);
    } else if (frame == 2 || frame == 6) {
        f.Line(2); f.Script(tsl_Script_deact_hitbox);
    } else if (frame == 5) {
        f.Line(3); Rival::OpenHitbox(f, kStraight);
    } else if (frame == 0) {
        f.Line(4); Switch(f, kStand);
    }
    return f.Return();
}

// The uppercut's crouch: untouchable, and spent until the rival gets up.
GAME_METHOD(punch2_start, o_enemy11a, Other, 10)
{
    // Holds through the crouch and the rise; punch2a_update takes it back at the end of the leap.
    f.Line(1); me[g_var_miss] = 1;
    f.Line(2); me[g_var_ski] = 0;
    f.Line(3); Halt(f);
    // Entered from standing or walking, the crouch must not carry an open hitbox; the uppercut
    // opens its own in punch2a_start.
    f.Line(5); f.Script(tsl_Script_deact_hitbox);
    return f.Return();
}

GAME_METHOD(punch2a_start, o_enemy11a, Other, 10)
{
    f.Line(1); Rival::OpenHitbox(f, kUppercut);
    f.Line(2); f.me[g_var_yspd] = -7;
    return f.Return();
}

GAME_METHOD(punch2a_update, o_enemy11a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(1); if (frame == 1) {
        // Cuts the steep start of -7 to -2 at frame 1, so the rise slows sharply while the hitbox
        // is still open.
        me[g_var_yspd] = -2;
    } else if (frame == 0) {
        // The leap ends by the clock, at the wrap to frame 0, and not at its highest point.
        // Protection and hitbox both end before the fall, which has no start method to do it.
        f.Line(3); me[g_var_miss] = 0;
        f.Line(4); f.Script(tsl_Script_deact_hitbox);
        f.Line(5); Switch(f, kFall);
    }
    return f.Return();
}

// The counter's wind-up steps back slowly, untouchable; the chance of the
// next one starts over.
GAME_METHOD(punch3_start, o_enemy11a, Other, 10)
{
    f.Line(1); me[g_var_miss] = 1;
    f.Line(2); me[g_var_rate] = 0;
    // With image_xscale 1 this is -0.6, and Other_12 fades it a tenth each step: -0.54, then
    // -0.486.
    f.Line(3); me[g_var_xspd] = -GameValue(me[g_var_image_xscale]) * 0.6;
    f.Line(4); me[g_var_yspd] = 0;
    // The counter can break into the punch string while a blow is open, and the closing frame of
    // that string would not follow.
    f.Line(5); f.Script(tsl_Script_deact_hitbox);
    return f.Return();
}

GAME_METHOD(punch3_update, o_enemy11a, Other, 10)
{
    const GameArgument frame = f.Arg(0);
    f.Line(1); if (frame == 1) {
        // The lunge replaces the slow step back. The same brake in Other_12 then works on it: 8,
        // 7.2, 6.48.
        f.Line(2); me[g_var_xspd] = me[g_var_image_xscale] * 8;
        // Shares its row with the second blow of the string, so a change to kStraight alters both
        // moves.
        f.Line(3); Rival::OpenHitbox(f, kStraight);
    } else if (frame == 2) {
        f.Line(5); f.Script(tsl_Script_deact_hitbox);
    } else if (frame == 0) {
        f.Line(7); Switch(f, kStand);
    }
    return f.Return();
}

GAME_METHOD(airkick_start, o_enemy11a, Other, 10)
{
    // Spent as the hop begins, so a kick that is interrupted or misses still has to be earned
    // again through defend_action.
    f.Line(1); me[g_var_kic] = 0;
    f.Line(2); me[g_var_xspd] = me[g_var_image_xscale] * 1.8;
    f.Line(3); me[g_var_yspd] = -3.5;
    return f.Return();
}

GAME_METHOD(airkicka_start, o_enemy11a, Other, 10)
{
    // Only the forward speed changes, from 1.8 to 5; the vertical speed of the hop carries on into
    // the kick.
    f.Line(1); f.me[g_var_xspd] = f.me[g_var_image_xscale] * 5;
    // Open until the landing, where Other_13 closes it.
    f.Line(2); Rival::OpenHitbox(f, kFlyingKick);
    return f.Return();
}

GAME_METHOD(cyclone_start, o_enemy11a, Other, 10)
{
    // Has to come first: the forward speed on the next line takes its sign from the facing.
    f.Line(1); f.CallValue(me[g_var_player_dir]);
    f.Line(2); me[g_var_xspd] = me[g_var_image_xscale] * 1.5;
    f.Line(3); me[g_var_yspd] = -5.2;
    f.Line(4); Rival::OpenHitbox(f, kSpin);
    return f.Return();
}

GAME_EVENT(o_enemy11a, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    // Event 3, as the entrance is a leap: it ends on landing in Other_13 and not after a set time.
    f.Line(2); f.Script(tsl_Script_anim_add, kCome, f.Struct(g_var____struct___27, CODE_Script____struct___27_tsl_Object_o_enemy11a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(24, 25)}, {g_var_time, f.Array(4, 8)}, {g_var_start, me[g_var_come_start]}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kWait2, f.Struct(g_var____struct___28, CODE_Script____struct___28_tsl_Object_o_enemy11a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kWalk, f.Struct(g_var____struct___29, CODE_Script____struct___29_tsl_Object_o_enemy11a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(11, 22, 33, 44)}, {g_var_start, me[g_var_walk_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kWalk2, f.Struct(g_var____struct___30, CODE_Script____struct___30_tsl_Object_o_enemy11a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(6, 7, 8, 9)}, {g_var_time, f.Array(11, 22, 33, 44)}, {g_var_start, me[g_var_walk2_start]}}));
    // The jab's image runs from 5 to 10 and the straight's from 25 to 40, which leaves a gap of 15
    // between the two blows.
    f.Line(6); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___31, CODE_Script____struct___31_tsl_Object_o_enemy11a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(10, 11, 12, 13, 14, 15, 16)}, {g_var_time, f.Array(5, 10, 15, 20, 25, 40, 46)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch_update]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kPunch2, f.Struct(g_var____struct___32, CODE_Script____struct___32_tsl_Object_o_enemy11a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(17)}, {g_var_time, f.Array(4)}, {g_var_start, me[g_var_punch2_start]}, {g_var_update, me[g_var_punch2_update]}}));
    f.Line(8); f.Script(tsl_Script_anim_add, kPunch2a, f.Struct(g_var____struct___33, CODE_Script____struct___33_tsl_Object_o_enemy11a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(18, 19)}, {g_var_time, f.Array(6, 10)}, {g_var_start, me[g_var_punch2a_start]}, {g_var_update, me[g_var_punch2a_update]}}));
    // Reuses the last three images of the string but holds the first until 30 as the wind-up; the
    // lunge runs from 30 to 50.
    f.Line(9); f.Script(tsl_Script_anim_add, kPunch3, f.Struct(g_var____struct___34, CODE_Script____struct___34_tsl_Object_o_enemy11a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(14, 15, 16)}, {g_var_time, f.Array(30, 50, 56)}, {g_var_start, me[g_var_punch3_start]}, {g_var_update, me[g_var_punch3_update]}}));
    f.Line(10); f.Script(tsl_Script_anim_add, kFall, f.Struct(g_var____struct___35, CODE_Script____struct___35_tsl_Object_o_enemy11a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(20, 21, 22)}, {g_var_time, f.Array(4, 8, 100)}}));
    f.Line(11); f.Script(tsl_Script_anim_add, kAirkick, f.Struct(g_var____struct___36, CODE_Script____struct___36_tsl_Object_o_enemy11a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(23)}, {g_var_time, f.Array(6)}, {g_var_start, me[g_var_airkick_start]}, {g_var_update, me[g_var_airkick_update]}}));
    f.Line(12); f.Script(tsl_Script_anim_add, kAirkicka, f.Struct(g_var____struct___37, CODE_Script____struct___37_tsl_Object_o_enemy11a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(24, 25)}, {g_var_time, f.Array(4, 8)}, {g_var_start, me[g_var_airkicka_start]}}));
    f.Line(13); f.Script(tsl_Script_anim_add, kCyclone, f.Struct(g_var____struct___38, CODE_Script____struct___38_tsl_Object_o_enemy11a_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(26, 27, 28, 29)}, {g_var_time, f.Array(4, 8, 12, 16)}, {g_var_start, me[g_var_cyclone_start]}}));
}

// The AI step; a jump kick ends it before the move.
GAME_EVENT(o_enemy11a, Other, 12)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) {
        WaitInView(f);
    } else if (anim == kStand) {
        f.Line(30); f.CallValue(me[g_var_player_dir]);
        // The tag test has to stand before Interrupt, which reads the target's fields without
        // checking for one.
        f.Line(31); if (me[g_var_tag] && Interrupt(f)) {
            // Interrupt is also true for the uppercut, whose crouch is a ground state and goes on
            // to Move; only the kick has left the ground and ends the step here.
            if (Rival::Kicked(f)) return;
        } else {
            Stand(f, kPunch);
        }
    } else if (anim == kWalk) {
        // A true result alone does not tell which move began, so the current animation is checked
        // before Move is skipped.
        if (Walk(f, Interrupt) && Rival::Kicked(f)) return;
    } else if (anim == kWalk2) {
        if (Walk2(f, Interrupt) && Rival::Kicked(f)) return;
    } else if (anim == kPunch3) {
        // One brake serves both halves of the counter, the slow step back and the fast lunge.
        f.Line(60); if (me[g_var_xspd] != 0) me[g_var_xspd] = f.Call(g_fn_lerp, me[g_var_xspd], 0, kSlideBrake);
    }
    Move(f, true);
}

// The rival's own leaps; every other airborne state is the parent's.
GAME_EVENT(o_enemy11a, Other, 13)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    // States outside the list, such as being knocked into the air, are left whole to the parent,
    // which is why nothing below runs for them.
    if (!OwnAirborne(anim)) {
        f.Line(2); f.Call(g_fn_event_inherited);
        return;
    }
    f.Line(4); if (f.Script(tsl_Script_move_air_y, true)) {
        // The entrance lands into kWait2 with its speed stopped, while the leaps below land
        // straight into the stand and may fight on.
        f.Line(5); if (anim == kCome) {
            f.Line(6); f.Script(tsl_Script_deact_hitbox);
            f.Line(7); Halt(f);
            f.Line(9); Switch(f, kWait2);
        } else if (anim == kFall || anim == kCyclone || anim == kAirkicka) {
            f.Line(11); f.Script(tsl_Script_deact_hitbox);
            f.Line(12); Switch(f, kStand);
        }
    }
    // Runs on the landing step too, after any switch, so sideways movement follows the vertical
    // one in each step of these leaps.
    f.Line(14); f.CallValue(me[g_var_enemy_move_x]);
}

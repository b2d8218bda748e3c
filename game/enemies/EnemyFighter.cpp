/*
 * Supplies the decisions that fighters share, with the animation name in anim as the state and
 * act_time as its countdown. The waiting routines look for a target, Stand chooses between
 * attacking and walking, and the two walks set xspd and yspd for the movement that Move runs
 * afterwards. The target in tag, the distances ax and ay and the direction dy are instance fields
 * shared by all these steps, so the deciding routines call player_dir before judging distance in
 * the walks and in Stand. A true result from Walk, Walk2, WaitAmbush or Land means that the step
 * has been dealt with.
 */
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

namespace EnemyFighter {

namespace {

// A sleeper wakes for a hero this near on x; an ambusher drops on one this
// near, from this high.
constexpr double kWakeRange = 60;
constexpr double kAmbushRange = 16;
constexpr double kAmbushHeight = 100;
// A loop passes the hero only this far off its depth line; the probes look
// this far up and down the screen before stepping aside.
constexpr double kPassClearance = 10;
constexpr double kProbeUp = 10;
constexpr double kProbeDown = 9;
// A landed blow makes the next dodge this much likelier, up to the top.
constexpr double kDodgeRateStep = 5;
constexpr double kDodgeRateTop = 40;
// The straight approach's middle band reaches this far beyond atk_dis.
constexpr double kMiddleBand = 32;
// Below this draw of random(100) a walker in reach stands.
constexpr double kStandDraw = 70;
// Hits stay ignored this long after getting up or walking in.
constexpr double kGraceSteps = 30;

void Reveal(GameFunction& f)
{
    // The next state is left to the caller, because the two waits differ: WaitInView walks only
    // with a target, while WaitRevealed stands either way.
    auto& me = f.me;
    me[g_var_miss] = 0;
    me[g_var_visible] = true;
    f.CallValue(me[g_var_view_dir]);
    f.CallValue(me[g_var_find_tag]);
}

// The walking timer: false once it ran out, the target then given up.
bool WalkGoesOn(GameFunction& f, ReachAction giveUp = nullptr)
{
    auto& me = f.me;
    me[g_var_act_time] -= 1;
    // An act_time of 1 runs out on this very step, while 2 allows one more step of walking.
    if (me[g_var_act_time] > 0)
        return true;
    // The target is dropped before giveUp runs, so that callback sees no target, and Stand has to
    // search again once its pause is over.
    me[g_var_tag] = kNoOne;
    if (giveUp != nullptr) giveUp(f);
    Switch(f, kStand);
    return false;
}

} // namespace

void Switch(GameFunction& f, const GameString& state)
{
    f.Script(tsl_Script_anim_switch, state);
}

void ChooseWalk(GameFunction& f, double straightBelow)
{
    // Both choosers go straight more often as their number grows, though the tests are turned
    // round: 70 here gives 70 percent straight walks, and a loopFrom of 7 in ChooseLoopWalk gives
    // the same share.
    f.Script(tsl_Script_anim_switch, Random(f, 100) < straightBelow ? kWalk : kWalk2);
}

void ChooseLoopWalk(GameFunction& f, double loopFrom)
{
    f.Script(tsl_Script_anim_switch, Random(f, 10) >= loopFrom ? kWalk2 : kWalk);
}

bool InReach(GameFunction& f)
{
    auto& me = f.me;
    return me[g_var_ax] <= me[g_var_atk_dis] && me[g_var_ay] <= me[g_var_aydis];
}

void WaitInView(GameFunction& f)
{
    auto& me = f.me;
    f.Line(3); if (!f.Script(tsl_Script_in_view, 4)) return;
    f.Line(4); Reveal(f);
    // With no target nothing here leaves the waiting state, so the search is repeated on the next
    // step in view.
    f.Line(5); if (me[g_var_tag]) f.CallValue(me[g_var_walk]);
}

void WaitRevealed(GameFunction& f)
{
    f.Line(8); if (!f.Script(tsl_Script_in_view, 4)) return;
    f.Line(9); Reveal(f);
    f.Line(10); Switch(f, kStand);
}

bool WakeNear(GameFunction& f)
{
    auto& me = f.me;
    // The outcome is read back from tag, not from the call's result.
    f.Line(13); f.CallValue(me[g_var_near_tag], kWakeRange);
    return static_cast<bool>(me[g_var_tag]);
}

void WaitRaised(GameFunction& f, const GameString& next)
{
    auto& me = f.me;
    if (!WakeNear(f)) return;
    f.Line(16); me[g_var_miss] = 0;
    f.Line(17); me[g_var_y] = me[g_var_ystart];
    // The depth line is copied from y, so y must already be back at its creation height; the other
    // order would keep the raised height as the depth line.
    f.Line(18); me[g_var_by] = me[g_var_y];
    f.Line(19); Switch(f, next);
}

bool WaitAmbush(GameFunction& f)
{
    auto& me = f.me;
    f.Line(22); if (!f.Script(tsl_Script_in_view, 4)) return false;
    f.Line(23); f.CallValue(me[g_var_find_tag]);
    // The missing target is tested first, because the distance reads x through tag.
    f.Line(24); if (!me[g_var_tag] || Math_Abs(me[g_var_x] - me[g_var_tag][g_var_x]) > kAmbushRange) return false;
    // The enemy takes over the hero's depth line and hangs above it: a hero with by at 200 puts y
    // at 100. The enemy's own x is left alone.
    f.Line(25); me[g_var_by] = me[g_var_tag][g_var_by];
    f.Line(26); me[g_var_y] = me[g_var_by] - kAmbushHeight;
    f.Line(27); Switch(f, kDown);
    return true;
}

void Stand(GameFunction& f, const GameString& attack, ReachAction prepare, WalkHook first)
{
    auto& me = f.me;
    f.Line(30); f.CallValue(me[g_var_player_dir]);
    f.Line(31); me[g_var_act_time] -= 1;
    f.Line(32); if (me[g_var_act_time] > 0) return;
    f.Line(33); if (me[g_var_tag]) {
        // The family's first choice is asked only with a target and after the pause, and a true
        // from it leaves both the attack and the walk untried.
        if (first != nullptr && first(f)) return;
        f.Line(34); if (me[g_var_ax] <= me[g_var_atk_dis] && me[g_var_ay] <= me[g_var_aydis]) {
            // The preparation comes before the switch, so what it sets, such as the zero count of
            // ComboReset, is in place when the attack starts.
            if (prepare != nullptr) prepare(f);
            Switch(f, attack);
        } else {
            f.CallValue(me[g_var_walk]);
        }
    } else {
        f.Line(37); f.CallValue(me[g_var_find_tag]);
        // Renewing the pause spaces out the searches: a target found now is acted on only when
        // stand_tm has run down.
        f.Line(38); me[g_var_act_time] = me[g_var_stand_tm];
    }
}

bool Walk(GameFunction& f, WalkHook hook, ReachAction inReach, double middleBand, ReachAction giveUp)
{
    auto& me = f.me;
    f.Line(42); if (!me[g_var_tag]) {
        if (giveUp != nullptr) giveUp(f);
        Switch(f, kStand);
        return false;
    }
    // The timer runs before the hook, so a walk that has just run out of time can no longer turn
    // into the hook's attack.
    f.Line(43); if (!WalkGoesOn(f, giveUp)) return false;
    f.Line(44); f.CallValue(me[g_var_player_dir]);
    f.Line(45); if (hook != nullptr && hook(f)) return true;
    // With atk_dis 30 and a middle band of 32, an ax above 62 closes in along x only. From there
    // down to just above 30 the walker approaches diagonally at the slower pair, or straight at
    // full speed if already lined up. At 30 or less it moves only along y until ay is within
    // aydis.
    f.Line(46); if (me[g_var_ax] > me[g_var_atk_dis] + middleBand) {
        f.Line(47); me[g_var_xspd] = me[g_var_walk_xspd] * me[g_var_image_xscale];
        f.Line(48); me[g_var_yspd] = 0;
    } else if (me[g_var_ax] <= me[g_var_atk_dis]) {
        f.Line(50); if (me[g_var_ay] <= me[g_var_aydis]) {
            f.Line(51); if (inReach != nullptr) inReach(f);
            else Switch(f, kStand);
        } else {
            f.Line(53); me[g_var_xspd] = 0;
            f.Line(54); me[g_var_yspd] = me[g_var_dy] * me[g_var_walk_yspd];
        }
    } else if (me[g_var_ay] <= me[g_var_aydis]) {
        f.Line(57); me[g_var_xspd] = me[g_var_walk_xspd] * me[g_var_image_xscale];
        f.Line(58); me[g_var_yspd] = 0;
    } else {
        f.Line(60); me[g_var_xspd] = me[g_var_walk_xspd2] * me[g_var_image_xscale];
        f.Line(61); me[g_var_yspd] = me[g_var_dy] * me[g_var_walk_yspd2];
    }
    return false;
}

bool Walk2(GameFunction& f, WalkHook hook)
{
    auto& me = f.me;
    f.Line(66); if (!me[g_var_tag]) {
        Switch(f, kStand);
        return false;
    }
    f.Line(67); if (!WalkGoesOn(f)) return false;
    f.Line(68); f.CallValue(me[g_var_player_dir]);
    f.Line(69); if (hook != nullptr && hook(f)) return true;
    // The goal lies beyond the hero on the side being walked to: with the hero at 200 and atk_dis
    // 30 it is 230 for a tdir of 1 and 170 for -1. It follows the hero, being worked out anew each
    // step.
    f.Line(70); const GameValue goal = me[g_var_tag][g_var_x] + me[g_var_tdir] * me[g_var_atk_dis];
    // A tdir of 0 meets neither test, so such a walk can end only through its timer, its hook, a
    // lost target or the blocked side step.
    f.Line(71); if ((me[g_var_tdir] > 0 && me[g_var_x] >= goal) || (me[g_var_tdir] < 0 && me[g_var_x] <= goal)) {
        f.Script(tsl_Script_anim_switch_keep, kWalk);
        return false;
    }
    f.Line(74); if (me[g_var_ay] >= kPassClearance) {
        // Motion follows tdir and not image_xscale, because the enemy keeps turning to the hero
        // and its facing would reverse once it has passed.
        f.Line(75); me[g_var_xspd] = me[g_var_tdir] * me[g_var_walk_xspd];
        f.Line(76); me[g_var_yspd] = 0;
        return false;
    }
    // The side step leaves the hero's depth line: up the screen when the
    // hero is below, down when it is above.
    f.Line(79); const GameValue blocked = me[g_var_dy] > 0
        ? f.Script(tsl_Script_coll_rect, me[g_var_bbox_left], me[g_var_y] - kProbeUp, me[g_var_bbox_right], me[g_var_y], OBJ_o_block, 1)
        : f.Script(tsl_Script_coll_rect, me[g_var_bbox_left], me[g_var_y], me[g_var_bbox_right], me[g_var_y] + kProbeDown, OBJ_o_block, 1);
    // With no room to step aside the loop is given up for the straight walk, which needs no free
    // space beside the hero.
    f.Line(82); if (blocked) {
        f.Script(tsl_Script_anim_switch_keep, kWalk);
    } else if (me[g_var_ax] > me[g_var_atk_dis]) {
        f.Line(84); me[g_var_xspd] = me[g_var_tdir] * me[g_var_walk_xspd2];
        f.Line(85); me[g_var_yspd] = -me[g_var_dy] * me[g_var_walk_yspd2];
    } else {
        // Within attack distance the enemy stops along x and uses the full y speed, so it clears
        // the depth line before going past.
        f.Line(87); me[g_var_xspd] = 0;
        f.Line(88); me[g_var_yspd] = -me[g_var_dy] * me[g_var_walk_yspd];
    }
    return false;
}

bool StateTimeUp(GameFunction& f)
{
    auto& me = f.me;
    me[g_var_act_time] -= 1;
    // Once at zero or below, the result stays true on later calls until act_time is set again;
    // ComeIn depends on this to go on looking for a target.
    return me[g_var_act_time] <= 0;
}

void ComeStart(GameFunction& f, int32_t firstLine, double speed, double time)
{
    auto& me = f.me;
    f.Line(firstLine); me[g_var_visible] = true;
    f.Line(firstLine + 1); me[g_var_miss] = 1;
    // Facing and speed are both set to the left, and miss stays at 1 until ComeIn clears it.
    f.Line(firstLine + 2); me[g_var_image_xscale] = -1;
    f.Line(firstLine + 3); me[g_var_xspd] = -speed;
    f.Line(firstLine + 4); me[g_var_act_time] = time;
}

namespace {

// A pair of speeds and the slower pair made from them.
void SpeedPairs(GameFunction& f, int32_t firstLine, double xspd, double yspd, const GameOwnSlot& x,
                const GameOwnSlot& y, const GameOwnSlot& x2, const GameOwnSlot& y2)
{
    auto& me = f.me;
    f.Line(firstLine); me[x] = xspd;
    f.Line(firstLine + 1); me[y] = yspd;
    // The slower pair is read back from the slots just written, so the full speeds must be stored
    // first: 2 gives 1.6.
    f.Line(firstLine + 2); me[x2] = me[x] * 0.8;
    f.Line(firstLine + 3); me[y2] = me[y] * 0.8;
}

} // namespace

void WalkSpeeds(GameFunction& f, int32_t firstLine, double xspd, double yspd)
{
    SpeedPairs(f, firstLine, xspd, yspd, g_var_walk_xspd, g_var_walk_yspd, g_var_walk_xspd2, g_var_walk_yspd2);
}

void PunchUpdate(GameFunction& f, int32_t firstLine, const Fist& fist)
{
    auto& me = f.me;
    const GameArgument i = f.Arg(0);
    // Frame 0 is tested first because it means the punch has wrapped round. The test of again
    // against 0 keeps its default of -1 from counting as a second striking frame.
    f.Line(firstLine); if (i == 0) f.Script(tsl_Script_anim_switch, kStand);
    else if (i == 1 || (fist.again >= 0 && i == fist.again)) { f.Line(firstLine + 2); f.Script(tsl_Script_act_hitbox, fist.dx, fist.dy, fist.sprite, me[g_var_ap], 20, fist.knock, me[g_var_aydis], 1); }
    else { f.Line(firstLine + 4); f.Script(tsl_Script_deact_hitbox); }
}

void CreateFighter(GameFunction& f, const GameString& name, const Stats& stats)
{
    auto& me = f.me;
    // The parent's Create runs first so that the values below replace its own.
    f.Line(1); f.Call(g_fn_event_inherited);
    const int32_t last = Stats_LastLine(stats.numbers, {stats.mask.line, stats.name, stats.hp.line, stats.walk.line,
                                                         stats.back.line, stats.regen, stats.user});
    for (int32_t line = 2; line <= last; ++line) {
        if (line == stats.mask.line) { f.Line(line); f.Script(tsl_Script_set_mask, stats.mask.value); }
        if (line == stats.name) { f.Line(line); me[g_var_name] = name; }
        if (line == stats.hp.line) { f.Line(line); f.CallValue(me[g_var_set_hp], stats.hp.value); }
        if (line == stats.walk.line) WalkSpeeds(f, line, stats.walk.x, stats.walk.y);
        if (line == stats.back.line)
            SpeedPairs(f, line, stats.back.x, stats.back.y, g_var_back_xspd, g_var_back_yspd, g_var_back_xspd2,
                       g_var_back_yspd2);
        if (line == stats.regen) {
            f.Line(line); me[g_var_alarm][0] = 1;
            f.Line(line + 1); me[g_var_ah] = f.Array(1, 3, 6);
        }
        if (line == stats.user) {
            f.Line(line); f.Call(g_fn_event_user, 0);
            f.Line(line + 1); f.Call(g_fn_event_user, 1);
        }
        Stats_SetNumbers(f, stats.numbers, line);
    }
}

void BackOff(GameFunction& f, int32_t firstLine, double time, double speed)
{
    auto& me = f.me;
    f.Line(firstLine); me[g_var_act_time] = time;
    // Only the speed is reversed, not the facing: an enemy facing right at speed 3 gets -3 and
    // still looks at the hero's side.
    f.Line(firstLine + 1); me[g_var_xspd] = -me[g_var_image_xscale] * speed;
    f.Line(firstLine + 2); me[g_var_yspd] = 0;
}

void Appear(GameFunction& f, int32_t firstLine)
{
    auto& me = f.me;
    f.Line(firstLine); me[g_var_miss] = 0;
    f.Line(firstLine + 1); me[g_var_visible] = true;
    // Unlike Reveal, this does not search for a target.
    f.Line(firstLine + 2); f.CallValue(me[g_var_view_dir]);
}

void ComeIn(GameFunction& f)
{
    auto& me = f.me;
    f.Line(12); if (!StateTimeUp(f)) return;
    f.Line(13); me[g_var_miss] = 0;
    // At time 500 the grace lasts until 530. Without a target the state stays and this runs again
    // next step, which moves the end of the grace forward too.
    f.Line(14); me[g_var_miss_time] = global[g_var_time] + kGraceSteps;
    f.Line(15); f.CallValue(me[g_var_find_tag]);
    f.Line(16); if (me[g_var_tag]) f.CallValue(me[g_var_walk]);
}

void StandOrBackOff(GameFunction& f)
{
    // Either outcome leaves the walk, so the draw is made once per arrival and not on each step in
    // reach.
    f.Line(40); Switch(f, Random(f, 100) < kStandDraw ? kStand : kBack);
}

void CounterOnFeet(GameFunction& f, ReachAction prepare)
{
    auto& me = f.me;
    f.Line(9); if (!me[g_var_tag]) f.CallValue(me[g_var_find_tag]);
    // The second test is needed because the search just made may have found nobody.
    f.Line(10); if (!me[g_var_tag]) {
        f.Line(19); Switch(f, kStand);
        return;
    }
    f.Line(11); if (me[g_var_ax] <= me[g_var_atk_dis] && me[g_var_ay] <= me[g_var_aydis]) {
        f.Line(12); if (prepare != nullptr) prepare(f);
        f.Line(13); f.CallValue(me[g_var_player_dir]);
        f.Line(14); Switch(f, kPunch);
    } else {
        f.Line(16); f.CallValue(me[g_var_walk]);
    }
}

void GetUpAndCounter(GameFunction& f, ReachAction prepare)
{
    auto& me = f.me;
    f.Line(7); me[g_var_miss] = 0;
    f.Line(8); me[g_var_miss_time] = global[g_var_time] + kGraceSteps;
    CounterOnFeet(f, prepare);
}

bool Move(GameFunction& f, bool depthFromY)
{
    auto& me = f.me;
    f.Line(92); const bool walled = static_cast<bool>(f.Script(tsl_Script_move_x));
    f.Line(93); f.Script(tsl_Script_move_y);
    // Depth is the negated line, so an enemy lower on the screen gets a smaller depth and is drawn
    // in front: 200 gives -200.
    f.Line(94); me[g_var_depth] = depthFromY ? -me[g_var_y] : -me[g_var_by];
    return walled;
}

bool Land(GameFunction& f, const GameString& state, const GameString& next, bool dropHitbox)
{
    auto& me = f.me;
    f.Line(2); if (me[g_var_anim] != state) return false;
    // The result is true while still falling as well as on landing, so the caller can skip its
    // ground states either way. The move along x below also runs on the landing step.
    f.Line(3); if (f.Script(tsl_Script_move_air_y, 1)) {
        f.Line(4); if (dropHitbox) f.Script(tsl_Script_deact_hitbox);
        f.Line(5); Switch(f, next);
    }
    f.Line(7); f.CallValue(me[g_var_enemy_move_x]);
    return true;
}

namespace {

template <class OffsetOf>
void DrawFrame(GameFunction& f, const OffsetOf& offsetOf)
{
    // The offsets come as a template parameter because Draw passes a lambda with captures, which a
    // plain function pointer such as FrameOffsets cannot hold.
    auto& me = f.me;
    // Leaving before the shadow makes the shadow blink together with the body.
    f.Line(1); if (me[g_var_anim] == kDie && f.Script(tsl_Script_less_time, 2, 1)) return;
    f.Line(2); f.Script(tsl_Script_draw_shadow);
    // Rounding gives the offset functions a whole number to compare, and the same number picks the
    // drawing: 2.6 is drawn as frame 3 with the offset of frame 3.
    f.Line(3); const GameValue frame = f.Call(g_fn_round, me[g_var_image_index]);
    f.Line(4); const FrameOffset offset = offsetOf(frame.Real());
    // The x offset is mirrored with the facing: -12 shifts an enemy facing left 12 pixels to the
    // right. The y offset is not mirrored.
    f.Line(5); f.Script(tsl_Script_draw_spr, me[g_var_sprite_index], frame, me[g_var_x] + me[g_var_image_xscale] * offset.x, me[g_var_y] + offset.y, me[g_var_image_xscale], me[g_var_image_yscale]);
}

} // namespace

void Draw(GameFunction& f, double offset2, double offset3, double offset4)
{
    DrawFrame(f, [&](double frame) {
        return FrameOffset{frame == 2 ? offset2 : frame == 3 ? offset3 : frame == 4 ? offset4 : 0, 0};
    });
}

void DrawOffset(GameFunction& f, FrameOffsets offsetOf)
{
    DrawFrame(f, offsetOf);
}

void WalkStart(GameFunction& f)
{
    auto& me = f.me;
    // With walk_tm 60 the walk lasts from 60 to just under 90, which keeps enemies from all
    // deciding on the same step.
    f.Line(1); me[g_var_act_time] = me[g_var_walk_tm] + Random(f, 30);
}

void Walk2Start(GameFunction& f)
{
    auto& me = f.me;
    f.Line(1); WalkStart(f);
    // The side is fixed once here; reading dx anew on each step would turn the enemy back as soon
    // as it passed the hero.
    f.Line(2); me[g_var_tdir] = me[g_var_dx];
}

void Halt(GameFunction& f)
{
    auto& me = f.me;
    // Stand itself does not write the speeds, so those of the last walk have to be cleared when it
    // begins.
    f.Line(1); me[g_var_xspd] = 0;
    f.Line(2); me[g_var_yspd] = 0;
}

GameValue Dodge(GameFunction& f, const VariableSlotRecord& ready, const GameArgument& attacker)
{
    auto& me = f.me;
    // Refusing here comes before the draw, so a blow taken in this case leaves rate as it was.
    f.Line(13); if (me[g_var_anim_event] != 2 || me[ready] == 0) return GameValue(0);
    f.Line(14); if (Random(f, 100) < me[g_var_rate]) {
        // The attacker must be the target before player_dir is called, or the enemy would turn to
        // its former one.
        f.Line(15); me[g_var_tag] = attacker;
        f.Line(16); f.CallValue(me[g_var_player_dir]);
        f.Line(17); Switch(f, kDodge);
        return GameValue(2);
    }
    // Failed draws raise the chance from 30 to 35, then 40, where it stays; a successful dodge
    // does not lower it here.
    f.Line(20); me[g_var_rate] = Math_Min(me[g_var_rate] + kDodgeRateStep, kDodgeRateTop);
    return GameValue(0);
}

void ComboPunchUpdate(GameFunction& f, const GameValue& frame, const ComboFist& fist)
{
    auto& me = f.me;
    f.Line(44); if (frame == fist.strikeFrame) {
        // Clearing hit as the fist opens lets the wrap to frame 0 tell whether this punch landed,
        // not an earlier one.
        f.Line(45); me[g_var_hit] = 0;
        // The count starts at 0, so 0 to 2 are the plain punches and 3 is the fourth: ap 10 then
        // strikes with 14.
        f.Line(46); if (me[g_var_cnum] < 3) f.Script(tsl_Script_act_hitbox, fist.dx, fist.dy, fist.sprite, me[g_var_ap], SND_hit, 0, me[g_var_aydis], 1);
        else { f.Line(47); f.Script(tsl_Script_act_hitbox, fist.dx, fist.dy, fist.sprite, me[g_var_ap] + 4, SND_hit, 1, me[g_var_aydis], 1); }
    } else if (frame == fist.endFrame) {
        f.Line(49); f.Script(tsl_Script_deact_hitbox);
    } else if (frame == 0) {
        f.Line(51); if (!me[g_var_tag] || me[g_var_cnum] >= 3) {
            Switch(f, kStand);
            return;
        }
        f.Line(53); f.CallValue(me[g_var_player_dir]);
        // A landed blow is looked at before the distance, so the combo goes on even if the hero
        // has been pushed out of reach.
        f.Line(54); if (me[g_var_hit]) {
            f.Line(55); me[g_var_cnum] += 1;
            f.Line(56); f.Script(tsl_Script_anim_restart);
        } else if (me[g_var_ax] <= me[g_var_atk_dis] && me[g_var_ay] <= me[g_var_aydis]) {
            f.Line(58); me[g_var_cnum] = 0;
            f.Line(59); f.Script(tsl_Script_anim_restart);
        } else {
            f.Line(61); f.CallValue(me[g_var_walk]);
        }
    }
}

void ComboReset(GameFunction& f)
{
    // The signature is that of a ReachAction, so this can be passed as the preparation of Stand or
    // CounterOnFeet.
    f.me[g_var_cnum] = 0;
}

GameValue Random(GameFunction& f, double range)
{
    // The draw is a fraction from 0 up to but not including range, so a test below 100 on a range
    // of 100 always passes.
    return f.Call(g_fn_random, range);
}

} // namespace EnemyFighter

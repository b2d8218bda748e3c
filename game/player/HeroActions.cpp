/*
 * Gives the heroes' handlers and controls their shared steps, from single script calls to whole
 * decisions. Input, speeds and facing are read from the instance behind f.me, while magic and
 * gauge sit in global arrays indexed by its n. The tests only read that state; the caller then
 * acts, paying through Pay and changing state through Switch. PowerStart and EndPowerMove bracket
 * a power move: the first raises miss, the second lowers it.
 */
#include "game/player/HeroActions.h"
#include "game/Module/GameStrings.h"

#include "game/Module/GameCode_Functions.h"

namespace hero {

namespace {

constexpr double kThrowReach = 30;

} // namespace

void Switch(GameFunction& f, const GameString& state)
{
    f.Script(tsl_Script_anim_switch, state);
}

void Sound(GameFunction& f, int32_t sound, int32_t priority)
{
    f.Script(tsl_Script_play_sound, sound, priority);
}

void Deact(GameFunction& f)
{
    f.Script(tsl_Script_deact_hitbox);
}

void CleanCombo(GameFunction& f)
{
    f.CallValue(f.me[g_var_clean_combo]);
}

void Uncatch(GameFunction& f)
{
    f.CallValue(f.me[g_var_uncatch]);
}

void StopMoving(GameFunction& f)
{
    auto& me = f.me;
    me[g_var_xspd] = 0;
    me[g_var_yspd] = 0;
}

void FaceInput(GameFunction& f)
{
    auto& me = f.me;
    if (me[g_var_xd] != 0) me[g_var_image_xscale] = me[g_var_xd];
}

void Turn(GameFunction& f)
{
    auto& me = f.me;
    me[g_var_image_xscale] = -GameValue(me[g_var_image_xscale]);
}

// The balance is not checked here, so a test such as SkillTest has to come first: 20 points less a
// cost of 25 would be stored as -5.
void Pay(GameFunction& f, const VariableSlotRecord& cost)
{
    auto& me = f.me;
    global[g_var_mp][me[g_var_n]] -= me[cost];
}

void PayMagic(GameFunction& f, const VariableSlotRecord& cost)
{
    Pay(f, cost);
    f.me[g_var_skilling] = 1;
}

void EndPowerMove(GameFunction& f)
{
    auto& me = f.me;
    me[g_var_miss] = 0;
    // An absolute time, not a countdown: a move ending at time 1000 protects until 1060, and
    // Hero_GrabContact refuses an instance whose miss_time is still ahead.
    me[g_var_miss_time] = global[g_var_time] + kGrace;
}

void Spark(GameFunction& f, double ahead, double up)
{
    auto& me = f.me;
    const GameValue spark = f.Script(tsl_Script_create, me[g_var_x] + me[g_var_image_xscale] * ahead, me[g_var_y] - up, OBJ_o_eft02);
    spark[g_var_depth] = me[g_var_depth] - 1;
}

void EnemyBar(GameFunction& f, double count)
{
    auto& me = f.me;
    f.CallMember(GameValue(OBJ_o_stage), g_var_set_e_bar, me[g_var_n], me[g_var_catch_tag], count);
}

void Afterimage(GameFunction& f)
{
    auto& me = f.me;
    f.Script(tsl_Script_create_shadow, me[g_var_x], me[g_var_y], me[g_var_image_index]);
}

// The result stands for the variable itself, so assigning to it writes to the other instance, as
// Hero_GrabContact does to place the enemy it grabs.
GameVariable Them(GameFunction& f, const VariableSlotRecord& slot)
{
    return GameVariable(f.other, slot, nullptr, true);
}

// Here f.me is the enemy, which faces the hero, so the negated facing points away: facing -1 with
// speed 2 gives xspd 2. Up is negative y, hence -lift.
void KnockAway(GameFunction& f, double speed, double lift)
{
    auto& it = f.me;
    it[g_var_xspd] = -GameValue(it[g_var_image_xscale]) * speed;
    it[g_var_yspd] = -lift;
    it[g_var_miss] = 0;
    Switch(f, kDiaup);
}

bool SkillTest(GameFunction& f)
{
    auto& me = f.me;
    return me[g_var_sk] && global[g_var_mp][me[g_var_n]] >= me[g_var_cyclone_mp];
}

bool PowerTest(GameFunction& f)
{
    auto& me = f.me;
    // Equality, not a minimum: a gauge of 59 fails, and so would one that ran past 60.
    return me[g_var_pw] && global[g_var_sp][me[g_var_n]] == kFullGauge;
}

bool UpPunchTest(GameFunction& f)
{
    auto& me = f.me;
    return me[g_var_pu] && me[g_var_yd1] == -1 && global[g_var_mp][me[g_var_n]] >= me[g_var_skill_mp];
}

bool ComboThrowTest(GameFunction& f)
{
    auto& me = f.me;
    if (me[g_var_yd] == 0) return false;
    const GameValue hiter = me[g_var_hiter];
    // Has to come before the reads of hiter's variables below, since the enemy may have been
    // destroyed after the hit.
    if (hiter == kNoOne || !f.Call(g_fn_instance_exists, hiter)) return false;
    if (hiter[g_var_miss]) return false;
    if (hiter[g_var_anim_event] != kGroundEvent) return false;
    if (Math_Abs(me[g_var_by] - hiter[g_var_by]) > me[g_var_aydis]) return false;
    if (Math_Abs(me[g_var_x] - hiter[g_var_x]) > kThrowReach) return false;
    // With the hero at x 100 and the enemy at 120 the facing must be 1; an enemy at exactly the
    // same x counts as being on the left and needs -1.
    return me[g_var_image_xscale] == (hiter[g_var_x] > me[g_var_x] ? 1 : -1);
}

void ThrowLastHit(GameFunction& f, double turnWith)
{
    auto& me = f.me;
    // Turning comes before the switch, so the throw state starts with the new facing. The enemy
    // must still exist, which ComboThrowTest establishes.
    if (me[g_var_yd] == turnWith) Turn(f);
    me[g_var_catch_tag] = me[g_var_hiter];
    Switch(f, kThrow);
}

// The special wins when both tests pass. Its afterimage is made first, while the hero still shows
// the attack's frame. acted is set up front and taken back only when neither test passes, so a
// true return alone does not mean that nothing happened.
bool Cancels(GameFunction& f, void (*special)(GameFunction& f), bool& acted)
{
    acted = true;
    if (SkillTest(f)) { Afterimage(f); special(f); return false; }
    if (PowerTest(f)) { PowerPick(f); return true; }
    acted = false;
    return true;
}

void PowerPick(GameFunction& f)
{
    Switch(f, f.me[g_var_xd] != 0 ? kSkill2 : kSkill);
}

// With no direction held neither branch runs and the old speeds stay, so a caller that wants the
// hero to stop must do that itself.
void WalkingSpeeds(GameFunction& f)
{
    auto& me = f.me;
    if (me[g_var_xd] != 0 && me[g_var_yd] != 0) {
        me[g_var_xspd] = me[g_var_xd] * me[g_var_walk_xspd2];
        me[g_var_yspd] = me[g_var_yd] * me[g_var_walk_yspd2];
    } else if (me[g_var_xd] != 0) {
        me[g_var_xspd] = me[g_var_xd] * me[g_var_walk_xspd];
        me[g_var_yspd] = 0;
    } else if (me[g_var_yd] != 0) {
        me[g_var_xspd] = 0;
        me[g_var_yspd] = me[g_var_yd] * me[g_var_walk_yspd];
    }
}

void SlowDown(GameFunction& f, double step)
{
    auto& me = f.me;
    // The step is not clamped at 0: 0.75 with a step of 0.5 goes to 0.25, then -0.25, then back to
    // 0.25. Only a speed of exactly 0 is left alone.
    if (me[g_var_xspd] != 0) me[g_var_xspd] = me[g_var_xspd] - Math_Sign(me[g_var_xspd]) * step;
}

bool Fall(GameFunction& f, bool gravity)
{
    return static_cast<bool>(f.Script(tsl_Script_move_air_y, gravity ? 1 : 0));
}

void LandOn(GameFunction& f, const GameString& state)
{
    if (Fall(f)) Switch(f, state);
}

void MoveOnGround(GameFunction& f, int32_t firstLine)
{
    auto& me = f.me;
    f.Line(firstLine); f.Script(tsl_Script_move_x);
    f.Line(firstLine + 1); f.Script(tsl_Script_move_y);
    // Taken after both moves so that it matches the new y. A lower depth draws in front, so a hero
    // at y 150 (depth -150) covers one at y 140.
    f.Line(firstLine + 2); me[g_var_depth] = -GameValue(me[g_var_y]);
}

void BackToHold(GameFunction& f, int32_t firstLine, bool standsOnItsLine)
{
    auto& me = f.me;
    f.Line(firstLine); me[g_var_miss] = 0;
    f.Line(firstLine + 1); if (me[g_var_catch_tag] == kNoOne) {
        if (standsOnItsLine) f.Line(firstLine + 2);
        Switch(f, kStand);
    } else {
        f.Line(firstLine + 3); Switch(f, kCatch);
        // Read while f still runs as the hero; inside the loop the switch acts on the enemy.
        const GameValue held = me[g_var_catch_tag];
        f.Line(firstLine + 4); for (GameWith with(f, held); with.Next();) Switch(f, kBecatch);
    }
}

void CreateStats(GameFunction& f, double standMask, const HeroStats& stats)
{
    auto& me = f.me;
    // The parent's Create runs first, so that the values set below are the ones that remain.
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_set_mask, standMask);
    f.Line(3); me[g_var_walk_xspd] = stats.walkX;
    f.Line(4); me[g_var_walk_yspd] = stats.walkY;
    // Computed once from the speed just stored: 2 gives 1.6. A later change of walk_xspd does not
    // reach it.
    f.Line(5); me[g_var_walk_xspd2] = me[g_var_walk_xspd] * 0.8;
    f.Line(6); me[g_var_walk_yspd2] = me[g_var_walk_yspd] * 0.8;
    f.Line(7); me[g_var_jump_spd] = stats.jumpSpeed;
    f.Line(8); me[g_var_cyclone_mp] = stats.cycloneMp;
    f.Line(9); me[g_var_skill_mp] = stats.skillMp;
}

void PowerStart(GameFunction& f, int32_t firstLine)
{
    auto& me = f.me;
    f.Line(firstLine); StopMoving(f);
    f.Line(firstLine + 1); me[g_var_miss] = 1;
    // With the gauge at 0 PowerTest fails, so a second power move has to wait for a full refill.
    f.Line(firstLine + 2); global[g_var_sp][me[g_var_n]] = 0;
    f.Line(firstLine + 3); Sound(f, SND_shout, 3);
    f.Line(firstLine + 4); Deact(f);
}

} // namespace hero

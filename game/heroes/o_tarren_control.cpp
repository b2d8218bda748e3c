// Tarren's control steps, run by its state machine: User Event 2 on the
// ground, User Event 3 in the air or carried. Each state's rules are tried in
// order and the first that holds acts; then the hero moves, unless that rule
// ends the step. The states entered take their own costs: these rules only
// test the points.
#include "game/heroes/Heroes_Code.h"
#include "game/Module/GameStrings.h"

#include "game/player/HeroActions.h"
#include "game/player/HeroStates.h"

using namespace hero;

namespace {

// The lighter cost in magic, that of the rush, the rising punch and the air
// specials.
bool Mps(GameFunction& f)
{
    auto& me = f.me;
    return global[g_var_mp][me[g_var_n]] >= me[g_var_skill_mp];
}

// The special: the charge when a direction is held, else the cyclone.
void Special(GameFunction& f)
{
    Switch(f, f.me[g_var_xd] == 0 ? kCyclone : kPunch5);
}

// A jump, or the rush with down held and magic enough.
void Jump(GameFunction& f, bool afterimage)
{
    auto& me = f.me;
    const bool rush = me[g_var_yd] == 1 && Mps(f);
    if (rush && afterimage) Afterimage(f);
    Switch(f, rush ? kRush : kJump);
}

// Down turns the hero to throw the last enemy hit backwards.
void ThrowOrPunch3(GameFunction& f)
{
    if (ComboThrowTest(f))
        ThrowLastHit(f, 1);
    else
        Switch(f, kPunch3);
}

// The rules of each ground state; false when the rule that acted ends the
// step before the hero moves.
bool StandOrWalk(GameFunction& f)
{
    auto& me = f.me;
    if (me[g_var_jp]) { Jump(f, false); return false; }
    if (SkillTest(f)) { Special(f); return false; }
    if (PowerTest(f)) { PowerPick(f); return true; }
    if (me[g_var_pu]) {
        const GameValue combo = me[g_var_combo];
        if (global[g_var_wpn][me[g_var_n]]) Switch(f, kWeapon);
        else if (combo == 0 || combo == 1) Switch(f, kPunch);
        else if (combo == 2) Switch(f, kPunch2);
        else if (combo == 3) ThrowOrPunch3(f);
        return true;
    }
    FaceInput(f);
    if (me[g_var_xd] != 0 || me[g_var_yd] != 0) {
        WalkingSpeeds(f);
        Switch(f, kWalk);
    } else {
        Switch(f, kStand);
    }
    return true;
}

bool Squatting(GameFunction& f)
{
    auto& me = f.me;
    FaceInput(f);
    if (PowerTest(f)) { PowerPick(f); return true; }
    if (SkillTest(f)) { Special(f); return false; }
    if (me[g_var_jp] && me[g_var_yd] == 1 && Mps(f)) Switch(f, kRush);
    else if (me[g_var_pu1] && me[g_var_yd] == -1 && Mps(f)) Switch(f, kPunch4);
    return true;
}

bool Punching(GameFunction& f)
{
    auto& me = f.me;
    bool acted = false;
    const bool go = Cancels(f, Special, acted);
    if (acted) return go;
    if (me[g_var_jp]) { Jump(f, true); return false; }
    if (me[g_var_pu]) {
        if (me[g_var_anim_index] == 3) {
            if (me[g_var_combo] < 2) f.Script(tsl_Script_anim_restart);
            else if (me[g_var_combo] >= 2) Switch(f, kPunch2);
        } else if (me[g_var_xd1] == me[g_var_image_xscale]) {
            Switch(f, kFlarecast);
        }
    }
    return true;
}

bool Punching2(GameFunction& f)
{
    auto& me = f.me;
    bool acted = false;
    const bool go = Cancels(f, Special, acted);
    if (acted) return go;
    if (me[g_var_jp]) { Jump(f, true); return false; }
    if (me[g_var_pu] && me[g_var_anim_index] == 3) {
        if (me[g_var_combo] == 3) ThrowOrPunch3(f);
        else Switch(f, kPunch);
    }
    return true;
}

// The third punch slides to a stop; late in it the rising punch or the rush
// can follow.
bool Punching3(GameFunction& f)
{
    auto& me = f.me;
    bool acted = false;
    SlowDown(f, 0.2);
    const bool go = Cancels(f, Special, acted);
    if (acted) return go;
    if (!(me[g_var_anim_index] >= 2)) return true;
    if (UpPunchTest(f)) {
        Afterimage(f);
        Switch(f, kPunch4);
    } else if (me[g_var_jp] && me[g_var_yd] == 1 && Mps(f)) {
        Afterimage(f);
        Switch(f, kRush);
    }
    return true;
}

// Every way out of the hold but a knee or a throw lets the enemy go first;
// a throw with the way held behind turns the hero.
bool Holding(GameFunction& f)
{
    auto& me = f.me;
    if (SkillTest(f)) { Uncatch(f); Special(f); return false; }
    if (PowerTest(f)) { Uncatch(f); PowerPick(f); return true; }
    if (me[g_var_jp]) { Uncatch(f); CleanCombo(f); Jump(f, false); return false; }
    if (me[g_var_yd] == -1 && me[g_var_pu1] && Mps(f)) {
        Uncatch(f);
        Switch(f, kPunch4);
    } else if (me[g_var_pu]) {
        if (me[g_var_xd] == 0) {
            Switch(f, kCpunch);
        } else {
            if (me[g_var_xd] == -GameValue(me[g_var_image_xscale])) Turn(f);
            Switch(f, kThrow);
        }
    }
    return true;
}

bool Flarecasting(GameFunction& f)
{
    auto& me = f.me;
    if (SkillTest(f)) { Special(f); return false; }
    if (PowerTest(f)) { PowerPick(f); return true; }
    if (me[g_var_yd1] == -1 && me[g_var_anim_index] <= 2) Switch(f, kPunch4);
    return true;
}

bool Rushing(GameFunction& f)
{
    auto& me = f.me;
    bool acted = false;
    const bool go = Cancels(f, Special, acted);
    if (acted) return go;
    if (me[g_var_pu1] && me[g_var_yd] == -1 && me[g_var_anim_index] == 1 && Mps(f)) {
        Afterimage(f);
        Switch(f, kPunch4);
    } else if (me[g_var_xspd] != 0) {
        me[g_var_xspd] = f.Call(g_fn_lerp, me[g_var_xspd], 0, 0.1);
    }
    return true;
}

// The super turns the hero with the direction held, the plain one only
// between its first and its uppercut frames.
bool Super(GameFunction& f)
{
    auto& me = f.me;
    SlowDown(f, 0.2);
    const GameValue index = me[g_var_anim_index];
    if (index > 0 && index < 22) FaceInput(f);
    return true;
}

bool Super2(GameFunction& f)
{
    if (f.me[g_var_anim_index] > 0) FaceInput(f);
    return true;
}

bool Hurting(GameFunction& f)
{
    if (SkillTest(f)) { Switch(f, kCyclone); return false; }
    if (PowerTest(f)) PowerPick(f);
    return true;
}

// The club's second swing, or a cancel.
bool Swinging(GameFunction& f)
{
    auto& me = f.me;
    if (me[g_var_anim] == kWeapon && me[g_var_pu1]) {
        Deact(f);
        Switch(f, kWeapon2);
        return true;
    }
    if (SkillTest(f)) { Special(f); return false; }
    if (me[g_var_jp]) { Jump(f, true); return false; }
    if (PowerTest(f)) PowerPick(f);
    return true;
}

bool Landing(GameFunction& f)
{
    if (SkillTest(f)) { Special(f); return false; }
    if (PowerTest(f)) { PowerPick(f); return false; }
    return true;
}

bool GroundRules(GameFunction& f)
{
    const GameValue anim = f.me[g_var_anim];
    if (anim == kStand || anim == kWalk) return StandOrWalk(f);
    if (anim == kSquat || anim == kSquat2) return Squatting(f);
    if (anim == kPunch) return Punching(f);
    if (anim == kPunch2) return Punching2(f);
    if (anim == kPunch3) return Punching3(f);
    if (anim == kCatch) return Holding(f);
    if (anim == kFlarecast) return Flarecasting(f);
    if (anim == kRush) return Rushing(f);
    if (anim == kSkill) return Super(f);
    if (anim == kSkill2) return Super2(f);
    if (anim == kHurt) return Hurting(f);
    if (anim == kWeapon || anim == kWeapon2) return Swinging(f);
    if (anim == kLand) return Landing(f);
    return true;
}

// The air specials: the lighter cost; up gives the rising kick, else the
// dive kick.
bool AirSpecial(GameFunction& f, bool afterimage)
{
    auto& me = f.me;
    if (!(me[g_var_sk] && Mps(f))) return false;
    if (afterimage) Afterimage(f);
    Switch(f, me[g_var_yd] == -1 ? kAirkick4 : kAirkick3);
    return true;
}

void AirRules(GameFunction& f)
{
    auto& me = f.me;
    const GameValue anim = me[g_var_anim];
    if (anim == kJump) {
        if (me[g_var_yspd] >= 0) {
            Switch(f, kFall);
            return;
        }
        if (AirSpecial(f, false)) return;
        if (me[g_var_pu]) {
            Switch(f, me[g_var_yd] == 1 ? kAirkick2 : kAirkick);
            return;
        }
        if (me[g_var_xd] != 0) {
            me[g_var_xspd] = me[g_var_xd] * me[g_var_walk_xspd];
            Switch(f, me[g_var_xd] == me[g_var_image_xscale] ? kJump2 : kJump3);
        }
        Fall(f);
    } else if (anim == kJump2 || anim == kJump3 || anim == kFall) {
        if (AirSpecial(f, false)) return;
        if (me[g_var_pu] && me[g_var_yd] == 1) {
            Switch(f, kAirkick2);
        } else if (me[g_var_pu]) {
            if (me[g_var_xd] == -GameValue(me[g_var_image_xscale]) && anim == kJump2) Turn(f);
            Switch(f, kAirkick);
        } else {
            LandOn(f, kLand);
        }
    } else if (anim == kFall2 || anim == kAirkick || anim == kAirkick2) {
        if (!AirSpecial(f, true)) LandOn(f, anim == kAirkick2 ? kStand : kLand);
    } else if (anim == kDiaup) {
        LandOn(f, kDiaup2);
    } else if (anim == kDiaup2 || anim == kDiaup3) {
        LandOn(f, kLie);
    } else if (anim == kBorn) {
        LandOn(f, kStand);
    } else if (anim == kPunch4a) {
        if (AirSpecial(f, true)) return;
        if (me[g_var_yspd] >= 0) {
            Deact(f);
            Switch(f, kFall2);
        }
        Fall(f);
    } else if (anim == kCyclone) {
        me[g_var_xspd] = me[g_var_xd];
        if (Fall(f)) {
            me[g_var_skilling] = 0;
            Deact(f);
            Switch(f, kStand);
        }
    } else if (anim == kAirkick3 || anim == kAirkick4) {
        if (Fall(f, false)) {
            Deact(f);
            Switch(f, kSquat2);
        }
    } else if (anim == kSkilla) {
        // The hero hovers to a stop.
        me[g_var_xspd] = f.Call(g_fn_lerp, me[g_var_xspd], 0, 0.15);
        me[g_var_yspd] = f.Call(g_fn_lerp, me[g_var_yspd], 0, 0.15);
        Fall(f, false);
    }
}

} // namespace

GAME_EVENT(o_tarren, Other, 12)
{
    f.Line(2); if (!GroundRules(f)) return;
    MoveOnGround(f, 3);
}

// The air control: a thrown hero is only carried off; otherwise the state's
// rules, then the move along x.
GAME_EVENT(o_tarren, Other, 13)
{
    if (Hero_CarriedOff(f)) return;
    f.Line(6); AirRules(f);
    f.Line(7); f.Script(tsl_Script_move_x);
}

// Events of o_brulo and the methods they declare: the third hero, a slow
// grappler. Create sets his stats and builds his state machine (the handlers
// of User Event 0, the table of User Event 1); touching an enemy while
// walking, leaping for a grab or lunging with the power grab takes hold of
// it; User Event 2 is the ground control, User Event 3 the air control.
// Step, the alarms, the hits and CleanUp are the hero parent's. The moves'
// handlers are in o_brulo_strikes.cpp, o_brulo_grab.cpp and
// o_brulo_specials.cpp, his Draw in o_brulo_draw.cpp.
#include "game/heroes/BruloMoves.h"
#include "game/Module/GameStrings.h"

#include "game/player/HeroHitbox.h"
#include "game/player/HeroActions.h"
#include "game/player/HeroMethod.h"
#include "game/player/HeroStates.h"

using namespace hero;
using brulo::kLife;

namespace {

// The walking grab's reach, and the x reach of the jumping and power grabs
// (their depth reach is aydis).
constexpr double kGrabDepth = 4;
// The reach limits are inclusive: a walking grab still takes an enemy exactly 8 away on x and
// refuses one at 9. A taken enemy is then moved out to kHoldDistance, so it jumps from at most 8
// to 18 in front.
constexpr double kGrabReach = 8;
constexpr double kAirGrabReach = 10;
constexpr double kPowerGrabReach = 14;
// A held enemy sits this far in front of Brulo; the power grab holds it
// closer, the slams hold it overhead, a carried one at his waist.
constexpr double kHoldDistance = 18;
constexpr double kPowerHoldDistance = 12;
constexpr double kOverhead = 24;
constexpr double kWaist = 8;
// The share of the speed that is lerped away in each step: 3 becomes 2.7, then 2.43. The speed
// fades towards zero and is not cut off at a set step.
constexpr double kSlowDown = 0.1;
constexpr double kCycloneSpeed = 2;
constexpr double kCjumpSpeed = 1.8;
constexpr double kSkill3aSpeed = 2.2;
// The same kind of fade for kPunch4 in the air, but slower: 3 becomes 2.76 after one step.
constexpr double kPunch4Drag = 0.08;
// Added to the global time on landing from kSkilla, so it is counted in the units of that clock.
constexpr double kSkillaGrace = 60;

constexpr HeroHitbox kWeaponSwing{16, -14, 142, 28, 20, 3, 1, 0, 1, true};

// The entry of each row is made by its own struct literal of User Event 1.
#define BRULO_LITERAL(n) g_var____struct___##n, CODE_Script____struct___##n##_tsl_Object_o_brulo_Other_11

// The number after the literal is the user event that controls the state: 2 for the ground, 3 for
// the air. The first list holds sprite frames, the second the running time at which each one ends.
// In kPunch, frame 12 is position 1 and lasts from 7 to 14. Rules and handlers test the position
// (anim_index), not the sprite frame, so adding or removing a frame means checking each index test
// for that state. The last three columns are the start, update and end handlers.
const HeroStateRow kStates[] = {
    {kStand, BRULO_LITERAL(137), 2, {0}, {}, &g_var_stand_start, nullptr, nullptr},
    {kLand, BRULO_LITERAL(138), 2, {0}, {6}, &g_var_land_start, &g_var_land_update, nullptr},
    {kWalk, BRULO_LITERAL(139), 2, {1, 2, 3, 2}, {14, 28, 42, 56}, nullptr, nullptr, nullptr},
    {kHurt, BRULO_LITERAL(140), 2, {4}, {20}, &g_var_hurt_start, &g_var_hurt_update, nullptr},
    {kDiaup, BRULO_LITERAL(141), 3, {5}, {}, &g_var_diaup_start, nullptr, nullptr},
    {kDiaup2, BRULO_LITERAL(142), 3, {5}, {}, &g_var_diaup2_start, nullptr, nullptr},
    {kLie, BRULO_LITERAL(143), 2, {6, 7, 6, 7}, {30, 40, 50, 60}, &g_var_lie_start, &g_var_lie_update, nullptr},
    {kSquat, BRULO_LITERAL(144), 2, {8}, {16}, nullptr, &g_var_squat_update, &g_var_squat_end},
    {kSquat2, BRULO_LITERAL(145), 2, {21}, {16}, &g_var_squat2_start, &g_var_squat_update, nullptr},
    {kDie, BRULO_LITERAL(146), 2, {6, 7, 6}, {30, 50, 90}, nullptr, &g_var_die_update, nullptr},
    {kBorn, BRULO_LITERAL(147), 3, {10}, {}, &g_var_born_start, nullptr, nullptr},
    {kJump, BRULO_LITERAL(148), 3, {9}, {}, &g_var_jump_start, nullptr, nullptr},
    {kFall, BRULO_LITERAL(149), 3, {10}, {}, nullptr, nullptr, nullptr},
    {kPunch, BRULO_LITERAL(150), 2, {11, 12, 11, 11}, {7, 14, 17, 21}, &g_var_punch_start, &g_var_punch_update, nullptr},
    {kPunch2, BRULO_LITERAL(151), 2, {13, 14, 15, 14, 13, 13}, {3, 6, 18, 21, 23, 25}, &g_var_punch_start, &g_var_punch2_update, nullptr},
    {kPunch3, BRULO_LITERAL(152), 2, {16, 17, 11, 11}, {5, 18, 21, 25}, &g_var_punch_start, &g_var_punch3_update, nullptr},
    {kPunch4, BRULO_LITERAL(153), 3, {18, 19, 20}, {4, 8, 100}, &g_var_punch4_start, &g_var_punch4_update, &g_var_skill_end},
    {kAirkick, BRULO_LITERAL(154), 3, {23}, {}, &g_var_airkick_start, nullptr, nullptr},
    {kAirkick2, BRULO_LITERAL(155), 3, {19, 22}, {8, 100}, &g_var_airkick2_start, &g_var_airkick2_update, &g_var_skill_end},
    {kRush, BRULO_LITERAL(156), 2, {21, 28}, {14, 32}, &g_var_rush_start, &g_var_rush_update, nullptr},
    {kAircatch, BRULO_LITERAL(157), 3, {18}, {}, &g_var_aircatch_start, nullptr, &g_var_skill_end},
    {kCpunch2, BRULO_LITERAL(158), 3, {35}, {}, &g_var_cpunch2_start, nullptr, nullptr},
    {kCpunch2a, BRULO_LITERAL(159), 2, {36, 36}, {2, 3}, &g_var_cpunch2a_start, &g_var_cpunch2a_update, nullptr},
    {kCpunch2b, BRULO_LITERAL(160), 3, {36}, {}, &g_var_cpunch2b_start, nullptr, nullptr},
    {kCpunch3, BRULO_LITERAL(161), 3, {35}, {}, nullptr, nullptr, nullptr},
    {kCpunch3a, BRULO_LITERAL(162), 2, {36, 36}, {2, 3}, &g_var_cpunch3a_start, &g_var_cpunch2a_update, nullptr},
    {kCatch, BRULO_LITERAL(163), 2, {29}, {}, &g_var_catch_start, nullptr, nullptr},
    {kCmove, BRULO_LITERAL(164), 2, {30, 31, 32, 31}, {14, 28, 42, 56}, nullptr, nullptr, nullptr},
    {kCpunch, BRULO_LITERAL(165), 2, {33}, {20}, &g_var_cpunch_start, &g_var_cpunch_update, nullptr},
    {kThrow, BRULO_LITERAL(166), 2, {37, 38, 39, 38, 37}, {4, 10, 28, 34, 38}, &g_var_throw_start, &g_var_throw_update, nullptr},
    {kThrow2, BRULO_LITERAL(167), 2, {34, 15}, {10, 20}, &g_var_throw2_start, &g_var_throw2_update, nullptr},
    {kCjump, BRULO_LITERAL(168), 3, {29}, {}, &g_var_cjump_start, nullptr, nullptr},
    {kCyclone, BRULO_LITERAL(169), 2, {24, 25, 26, 27}, {4, 8, 12, 16}, &g_var_cyclone_start, &g_var_cyclone_update, nullptr},
    {kSkill, BRULO_LITERAL(170), 2,
     {11, 12, 11, 12, 11, 12, 24, 25, 26, 27, 24, 25, 26, 27, 24, 25, 26, 27},
     {16, 21, 26, 31, 36, 41, 45, 49, 53, 57, 61, 65, 69, 73, 77, 81, 85, 89},
     &g_var_skill_start, &g_var_skill_update, nullptr},
    {kSkilla, BRULO_LITERAL(171), 3, {19, 20}, {4, 100}, &g_var_skilla_start, &g_var_skilla_update, nullptr},
    {kSkill2, BRULO_LITERAL(172), 2, {21, 28}, {14, 32}, &g_var_skill2_start, &g_var_skill2_update, nullptr},
    {kSkill2a, BRULO_LITERAL(173), 2, {37}, {10}, &g_var_skill2a_start, &g_var_skill2a_update, nullptr},
    {kSkill3, BRULO_LITERAL(174), 2, {37}, {16}, &g_var_skill3_start, &g_var_skill2a_update, nullptr},
    {kSkill3a, BRULO_LITERAL(175), 3,
     {35, 35, 37, 37, 35, 35, 37, 37, 35, 35, 37, 37, 35},
     {3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 200},
     &g_var_skill3a_start, &g_var_skill3a_update, nullptr},
    {kSkill3b, BRULO_LITERAL(176), 2, {36, 36}, {2, 3}, &g_var_skill3b_start, &g_var_skill3b_update, nullptr},
    {kSkill3c, BRULO_LITERAL(177), 3, {36}, {}, &g_var_skill3c_start, nullptr, &g_var_skill3c_end},
    {kWeapon, BRULO_LITERAL(178), 2, {40, 41, 42, 41, 41}, {6, 10, 26, 28, 30}, &g_var_punch_start, &g_var_weapon_update, nullptr},
    {kBekiss, BRULO_LITERAL(179), 3, {0}, {}, &g_var_bekiss_start, nullptr, nullptr},
    {kBekiss2, BRULO_LITERAL(180), 3, {4}, {}, nullptr, nullptr, nullptr},
    {kBethrow, BRULO_LITERAL(181), 3, {5}, {}, &g_var_bekiss_start, nullptr, nullptr},
    {kBethrow2, BRULO_LITERAL(182), 2, {43}, {}, nullptr, nullptr, nullptr},
    {kBecatch, BRULO_LITERAL(183), 3, {0}, {}, &g_var_bekiss_start, nullptr, nullptr},
    {kDiaup3, BRULO_LITERAL(184), 3, {43}, {}, &g_var_diaup3_start, nullptr, nullptr},
};

#undef BRULO_LITERAL

} // namespace

GAME_EVENT(o_brulo, Create, 0)
{
    CreateStats(f, kLife.standMask, {.walkX = 1.3, .walkY = 0.9, .jumpSpeed = -4.8, .cycloneMp = 30, .skillMp = 20});
    f.Line(10); me[g_var_shadow] = OBJ_o_brulo_shadow;
    f.Line(11); me[g_var_cyclone_tm] = 96;
    // The order counts: the rows of the table name their handlers through instance variables, and
    // User Event 0 is what fills these before User Event 1 reads them.
    f.Line(12); f.Call(g_fn_event_user, 0);
    f.Line(13); f.Call(g_fn_event_user, 1);
}

// Grabs start here: leaping ("aircatch") and lunging ("skill2") take any
// hittable enemy within reach, walking only one on the ground in front.
// Every grab leaves the state that allowed it, so one enemy is taken per
// step.
GAME_EVENT(o_brulo, Collision, o_enemy)
{
    // Three refusals hold for every kind of grab: the miss flag, a miss_time still ahead of the
    // clock, and no hit points left. The time test is strict, so an enemy with miss_time 500 can
    // be taken again at time 500.
    f.Line(1); if (Them(f, g_var_miss)) return;
    f.Line(2); if (Them(f, g_var_miss_time) > global[g_var_time]) return;
    f.Line(3); if (!(Them(f, g_var_hp) > 0)) return;
    f.Line(4); if (me[g_var_anim] == kAircatch) {
        f.Line(5); if (Math_Abs(me[g_var_by] - Them(f, g_var_by)) > me[g_var_aydis]) return;
        f.Line(6); if (Math_Abs(me[g_var_x] - Them(f, g_var_x)) > kAirGrabReach) return;
        // The hold is linked both ways: catch_tag names the enemy for Brulo's later moves, and the
        // enemy's tag names Brulo.
        f.Line(7); me[g_var_catch_tag] = Them(f, g_var_id);
        f.Line(8); Them(f, g_var_tag) = me[g_var_id];
        f.Line(9); Them(f, g_var_by) = me[g_var_by];
        f.Line(10); Them(f, g_var_y) = me[g_var_y] - kOverhead;
        f.Line(11); Them(f, g_var_x) = me[g_var_x] + me[g_var_image_xscale] * kHoldDistance;
        f.Line(12); Them(f, g_var_image_xscale) = -GameValue(me[g_var_image_xscale]);
        // A negative vertical scale turns the enemy's sprite upside down for the overhead hold.
        f.Line(13); Them(f, g_var_image_yscale) = -1;
        // The id is copied before the loop because the enemy is the current object inside it. The
        // Switch in the loop changes the enemy's state, the one after it changes Brulo's.
        const GameValue enemy = me[g_var_catch_tag];
        f.Line(14); for (GameWith with(f, enemy); with.Next();) Switch(f, kBecatch2);
        f.Line(15); Switch(f, kCpunch2);
        f.Line(16); EnemyBar(f, 0);
    } else if (me[g_var_anim] == kSkill2) {
        f.Line(18); if (Math_Abs(me[g_var_by] - Them(f, g_var_by)) > me[g_var_aydis]) return;
        f.Line(19); if (Math_Abs(me[g_var_x] - Them(f, g_var_x)) > kPowerGrabReach) return;
        f.Line(20); me[g_var_catch_tag] = Them(f, g_var_id);
        f.Line(21); Them(f, g_var_tag) = me[g_var_id];
        f.Line(22); Them(f, g_var_by) = me[g_var_by];
        f.Line(23); Them(f, g_var_image_xscale) = -GameValue(me[g_var_image_xscale]);
        f.Line(24); Them(f, g_var_x) = me[g_var_x] + me[g_var_image_xscale] * kPowerHoldDistance;
        f.Line(25); Them(f, g_var_y) = me[g_var_y];
        // A lower depth is drawn in front, so one less than Brulo's own puts the enemy before him.
        // The walking hold adds 1 instead, and the enemy is drawn behind him.
        f.Line(26); Them(f, g_var_depth) = me[g_var_depth] - 1;
        const GameValue enemy = me[g_var_catch_tag];
        f.Line(27); for (GameWith with(f, enemy); with.Next();) Switch(f, kBecatch3);
        f.Line(28); Switch(f, kSkill2a);
    } else if (me[g_var_anim] == kWalk) {
        f.Line(30); if (Math_Abs(me[g_var_by] - Them(f, g_var_by)) > kGrabDepth) return;
        f.Line(31); if (Math_Abs(me[g_var_x] - Them(f, g_var_x)) > kGrabReach) return;
        f.Line(32); if (Them(f, g_var_anim_event) == kAirEvent) return;
        // Only an enemy on the side Brulo faces is taken. With equal x the grab goes through when
        // he faces right and is refused when he faces left.
        f.Line(33); if (me[g_var_image_xscale] > 0 ? me[g_var_x] > Them(f, g_var_x) : !(me[g_var_x] > Them(f, g_var_x))) return;
        f.Line(34); me[g_var_catch_tag] = Them(f, g_var_id);
        f.Line(35); Them(f, g_var_tag) = me[g_var_id];
        f.Line(36); Them(f, g_var_by) = me[g_var_by];
        f.Line(37); Them(f, g_var_x) = me[g_var_x] + me[g_var_image_xscale] * kHoldDistance;
        f.Line(38); Them(f, g_var_y) = me[g_var_y];
        f.Line(39); Them(f, g_var_image_xscale) = -GameValue(me[g_var_image_xscale]);
        f.Line(40); Them(f, g_var_depth) = -GameValue(me[g_var_by]) + 1;
        const GameValue enemy = me[g_var_catch_tag];
        f.Line(41); for (GameWith with(f, enemy); with.Next();) Switch(f, kBecatch2);
        f.Line(42); EnemyBar(f, 0);
        f.Line(43); CleanCombo(f);
        f.Line(44); Switch(f, kCatch);
    }
}

// The swing of a carried weapon: one unblockable blow on its third frame.
HERO_METHOD(o_brulo, weapon_update)
{
    // Here i is the position in kWeapon's list. The hitbox opens at position 2 and closes at
    // position 3, so by the row's times it is live from 10 to 26. Position 0 is taken as the list
    // having run through, and ends the swing.
    f.Line(8); if (i == 2) {
        f.Line(9); Sound(f, 36, 2);
        f.Line(10); Hero_Hitbox(f, kWeaponSwing);
    }
    f.Line(12); if (i == 3) Deact(f);
    f.Line(13); if (i == 0) Switch(f, kStand);
}

// The state table, then the hero stands.
GAME_EVENT(o_brulo, Other, 11)
{
    f.Line(1); Hero_BuildStates(f, kStates);
    // kStand is one of the rows just built, so this switch has to come after the table.
    f.Line(55); Switch(f, kStand);
}

namespace {

// Brulo's own tests of the ground control, read when a rule is tried.
bool DownJumpTest(GameFunction& f)
{
    // The magic is only compared with the cost here, nothing is spent. Exactly skill_mp is enough.
    auto& me = f.me;
    return me[g_var_jp] && me[g_var_yd] == 1 && global[g_var_mp][me[g_var_n]] >= me[g_var_skill_mp];
}

bool ForwardPunchTest(GameFunction& f)
{
    // This reads xd1, not the xd that walking and turning use, and it has to match the facing.
    auto& me = f.me;
    return me[g_var_pu] && me[g_var_xd1] == me[g_var_image_xscale];
}

// Speed lost in a step of the dash and the power grab's lunge.
void Drag(GameFunction& f)
{
    auto& me = f.me;
    me[g_var_xspd] = f.Call(g_fn_lerp, me[g_var_xspd], 0, kSlowDown);
}

// A jump press: the flying kick when down is held and magic allows.
void JumpOrKick(GameFunction& f, bool afterimage)
{
    // The flying kick needs all parts of its test; when magic is short, the same press still gives
    // a plain jump. The afterimage flag matters for the kick only: the punches pass true, standing
    // and the weapon swing pass false.
    if (DownJumpTest(f)) {
        if (afterimage) Afterimage(f);
        Switch(f, kAirkick2);
    } else {
        Switch(f, kJump);
    }
}

// Each rule set returns false when its rule ends the event (no move, no
// depth, no pinning this step).
bool StandRules(GameFunction& f)
{
    // The first rule that matches wins: jump, cyclone, power move, punch, then walking. The jump
    // branch returns false because both of its results are air states, so the ground move must not
    // run in this step.
    auto& me = f.me;
    f.Line(3); if (me[g_var_jp]) {
        f.Line(4); JumpOrKick(f, false);
        return false;
    }
    f.Line(6); if (SkillTest(f)) {
        Switch(f, kCyclone);
        return true;
    }
    f.Line(7); if (PowerTest(f)) {
        PowerPick(f);
        return true;
    }
    f.Line(8); if (me[g_var_pu]) {
        // A carried weapon replaces the whole punch string, whatever the combo count is.
        f.Line(9); if (global[g_var_wpn][me[g_var_n]]) {
            Switch(f, kWeapon);
            return true;
        }
        // The count picks the next blow: 0 and 1 give kPunch, 2 gives kPunch2, 3 gives a throw or
        // kPunch3. Any other count starts nothing, but the event still goes on to the move.
        const GameValue combo = me[g_var_combo];
        f.Line(10); if (combo == 0 || combo == 1) Switch(f, kPunch);
        else if (combo == 2) Switch(f, kPunch2);
        else if (combo == 3) {
            if (ComboThrowTest(f)) ThrowLastHit(f, -1);
            else Switch(f, kPunch3);
        }
        return true;
    }
    f.Line(15); FaceInput(f);
    f.Line(16); if (me[g_var_xd] != 0 || me[g_var_yd] != 0) {
        f.Line(17); WalkingSpeeds(f);
        f.Line(18); Switch(f, kWalk);
    } else {
        f.Line(20); Switch(f, kStand);
    }
    return true;
}

// The first test that passes wins, so a power move beats the cyclone, and both beat the two
// leaping attacks. All outcomes return true, and the ground move still runs in this step.
bool SquatRules(GameFunction& f)
{
    f.Line(23); FaceInput(f);
    f.Line(24); if (PowerTest(f)) PowerPick(f);
    else if (SkillTest(f)) Switch(f, kCyclone);
    else if (DownJumpTest(f)) Switch(f, kAirkick2);
    else if (UpPunchTest(f)) Switch(f, kPunch4);
    return true;
}

// The openings shared by the three punches.
enum class Opening { None, Continues, Ends };

// The caller turns the result into its own return value: Continues becomes true, Ends becomes
// false, and None lets it try its own rules. With jumpMayRise any jump press leaves the punch;
// without it only the flying kick does, and a plain jump press is ignored.
Opening PunchOpening(GameFunction& f, bool jumpMayRise)
{
    auto& me = f.me;
    f.Line(30); if (SkillTest(f)) {
        Afterimage(f);
        Switch(f, kCyclone);
        return Opening::Continues;
    }
    f.Line(31); if (PowerTest(f)) {
        PowerPick(f);
        return Opening::Continues;
    }
    if (jumpMayRise) {
        f.Line(32); if (me[g_var_jp]) {
            JumpOrKick(f, true);
            return Opening::Ends;
        }
    } else {
        f.Line(33); if (DownJumpTest(f)) {
            Afterimage(f);
            Switch(f, kAirkick2);
            return Opening::Ends;
        }
    }
    return Opening::None;
}

bool PunchRules(GameFunction& f)
{
    auto& me = f.me;
    const Opening opening = PunchOpening(f, true);
    if (opening != Opening::None) return opening == Opening::Continues;
    f.Line(36); if (me[g_var_pu]) {
        // Position 3 is the last one of kPunch, from 17 to 21. A press there carries on the
        // string: with combo 1 the same punch restarts, with combo 2 kPunch2 follows. Before that
        // position, a press towards the facing breaks into the rush instead.
        f.Line(37); if (me[g_var_anim_index] == 3) {
            if (me[g_var_combo] < 2) f.Script(tsl_Script_anim_restart);
            else Switch(f, kPunch2);
        } else if (me[g_var_xd1] == me[g_var_image_xscale]) {
            f.Line(40); Switch(f, kRush);
        }
    }
    return true;
}

bool Punch2Rules(GameFunction& f)
{
    auto& me = f.me;
    const Opening opening = PunchOpening(f, true);
    if (opening != Opening::None) return opening == Opening::Continues;
    // Only position 3 takes the next press, from 18 to 21 in kPunch2's row; at positions 4 and 5
    // it is too late. A count of 3 goes on to the throw or kPunch3, and any other count goes back
    // to kPunch.
    f.Line(44); if (me[g_var_pu] && me[g_var_anim_index] == 3) {
        f.Line(45); if (me[g_var_combo] == 3) {
            if (ComboThrowTest(f)) ThrowLastHit(f, -1);
            else Switch(f, kPunch3);
        } else {
            f.Line(48); Switch(f, kPunch);
        }
    }
    return true;
}

bool Punch3Rules(GameFunction& f)
{
    auto& me = f.me;
    const Opening opening = PunchOpening(f, false);
    if (opening != Opening::None) return opening == Opening::Continues;
    // Position 0, the first 5 steps of kPunch3, cannot be broken off into these two moves. The
    // rush is a ground state and returns true; kPunch4 is an air state, so it returns false and
    // skips the ground move.
    f.Line(52); if (me[g_var_anim_index] >= 1 && ForwardPunchTest(f)) {
        Afterimage(f);
        Switch(f, kRush);
        return true;
    }
    f.Line(53); if (me[g_var_anim_index] >= 1 && UpPunchTest(f)) {
        Afterimage(f);
        Switch(f, kPunch4);
        return false;
    }
    f.Line(54); if (me[g_var_pu] && me[g_var_anim_index] == 3) Switch(f, kPunch);
    return true;
}

bool RushRules(GameFunction& f)
{
    auto& me = f.me;
    f.Line(57); if (PowerTest(f)) {
        PowerPick(f);
        return true;
    }
    // Position 0 of kRush lasts until 14, and only then can the leaping grab replace the rush, if
    // the magic is there. From position 1 on, the speed fades with Drag in each step. A power move
    // can break in during both.
    f.Line(58); if (me[g_var_anim_index] == 0) {
        if (me[g_var_yd1] == -1 && global[g_var_mp][me[g_var_n]] >= me[g_var_skill_mp]) {
            f.Line(59); Switch(f, kAircatch);
            return false;
        }
        return true;
    }
    f.Line(61); Drag(f);
    return true;
}

// Brulo gets here by landing from kPunch4 or kAirkick2. Unlike in kSquat, the up punch gives the
// leaping grab, and a forward punch gives the rush. Both of these return false and end the event
// for this step.
bool Squat2Rules(GameFunction& f)
{
    f.Line(64); FaceInput(f);
    f.Line(65); if (PowerTest(f)) {
        PowerPick(f);
        return true;
    }
    f.Line(66); if (SkillTest(f)) {
        Switch(f, kCyclone);
        return true;
    }
    f.Line(67); if (UpPunchTest(f)) {
        Switch(f, kAircatch);
        return false;
    }
    f.Line(68); if (ForwardPunchTest(f)) {
        Switch(f, kRush);
        return false;
    }
    f.Line(69); if (DownJumpTest(f)) Switch(f, kAirkick2);
    return true;
}

// Holding: the facing never follows the stick. An enemy that no longer
// exists is let go, and Brulo stands again.
bool CatchRules(GameFunction& f)
{
    auto& me = f.me;
    // This test comes first because all the moves below act on the enemy that catch_tag names.
    f.Line(72); if (!f.Call(g_fn_instance_exists, me[g_var_catch_tag])) {
        f.Line(73); Uncatch(f);
        f.Line(74); Switch(f, kStand);
        return true;
    }
    f.Line(76); if (me[g_var_jp]) {
        Switch(f, kCjump);
        return false;
    }
    f.Line(77); if (PowerTest(f)) {
        Switch(f, kSkill3);
        return true;
    }
    f.Line(78); if (SkillTest(f)) {
        // Brulo turns first when xd points behind him, so kThrow2 goes the way of the stick.
        f.Line(79); if (me[g_var_xd] == -GameValue(me[g_var_image_xscale])) Turn(f);
        f.Line(80); Switch(f, kThrow2);
        return true;
    }
    f.Line(82); if (me[g_var_pu]) {
        f.Line(83); if (me[g_var_xd] == 0) {
            Switch(f, kCpunch);
        } else {
            // This is the reverse of the turn for kThrow2: a stick pointing forward turns him, one
            // pointing back does not. Either way he starts kThrow facing against the stick.
            f.Line(85); if (me[g_var_xd] == me[g_var_image_xscale]) Turn(f);
            f.Line(86); Switch(f, kThrow);
        }
        return true;
    }
    f.Line(89); if (me[g_var_xd] != 0 || me[g_var_yd] != 0) {
        f.Line(90); WalkingSpeeds(f);
        f.Line(91); Switch(f, kCmove);
    } else {
        f.Line(93); Switch(f, kCatch);
    }
    return true;
}

bool CycloneRules(GameFunction& f)
{
    auto& me = f.me;
    // The cyclone's time runs down only here, by one per step of the ground control. A jump press
    // ends it early and also clears miss, so he can be hit again at once.
    f.Line(96); me[g_var_act_time] -= 1;
    f.Line(97); if (me[g_var_act_time] <= 0) {
        f.Line(98); me[g_var_skilling] = false;
        f.Line(99); Switch(f, kStand);
    } else if (me[g_var_jp]) {
        f.Line(101); me[g_var_miss] = false;
        f.Line(102); me[g_var_skilling] = false;
        f.Line(103); Switch(f, kStand);
    } else if (me[g_var_xd] != 0) {
        // The speed is assigned, not added: xd of -1 gives -2 straight away. With xd at 0 the last
        // speed is kept.
        f.Line(105); me[g_var_xspd] = me[g_var_xd] * kCycloneSpeed;
    }
    return true;
}

bool WeaponRules(GameFunction& f)
{
    auto& me = f.me;
    f.Line(108); if (me[g_var_jp]) {
        JumpOrKick(f, false);
        return false;
    }
    f.Line(109); if (PowerTest(f)) {
        PowerPick(f);
        return true;
    }
    f.Line(110); if (SkillTest(f)) {
        Afterimage(f);
        Switch(f, kCyclone);
        return true;
    }
    // This is tested before the repeat swing, so at the last position a forward press gives the
    // rush and not another swing.
    f.Line(111); if (ForwardPunchTest(f)) {
        Afterimage(f);
        Switch(f, kRush);
        return true;
    }
    // Position 4 is the last of the swing, from 28 to 30; a press in it starts the swing over
    // without going through kStand.
    f.Line(112); if (me[g_var_anim_index] == 4 && me[g_var_pu]) f.Script(tsl_Script_anim_restart);
    return true;
}

bool HurtRules(GameFunction& f)
{
    // Being hurt can be cut short by a cyclone or a power move; with neither, the state runs out
    // its time.
    f.Line(115); if (SkillTest(f)) Switch(f, kCyclone);
    else if (PowerTest(f)) PowerPick(f);
    return true;
}

bool LandRules(GameFunction& f)
{
    f.Line(118); if (SkillTest(f)) {
        Switch(f, kCyclone);
        return true;
    }
    f.Line(119); if (PowerTest(f)) {
        PowerPick(f);
        return true;
    }
    // The flying kick is an air state, so false keeps the ground move and its depth from running
    // after the switch.
    f.Line(120); if (DownJumpTest(f)) {
        Switch(f, kAirkick2);
        return false;
    }
    return true;
}

bool GroundRules(GameFunction& f)
{
    auto& me = f.me;
    // The state is read once, so a rule that switches does not set off the rules of the new state
    // in the same step. States without a branch here take no input but return true, and are still
    // moved.
    const GameValue anim = me[g_var_anim];
    if (anim == kStand || anim == kWalk) return StandRules(f);
    if (anim == kSquat) return SquatRules(f);
    if (anim == kPunch) return PunchRules(f);
    if (anim == kPunch2) return Punch2Rules(f);
    if (anim == kPunch3) return Punch3Rules(f);
    if (anim == kRush) return RushRules(f);
    if (anim == kSquat2) return Squat2Rules(f);
    if (anim == kCatch || anim == kCmove) return CatchRules(f);
    if (anim == kCyclone) return CycloneRules(f);
    if (anim == kSkill) {
        // Brulo cannot turn during position 0, the first 16 steps of kSkill; after that he follows
        // the stick.
        f.Line(123); if (me[g_var_anim_index] > 0) FaceInput(f);
        return true;
    }
    if (anim == kSkill2) {
        f.Line(125); if (me[g_var_xspd] != 0) Drag(f);
        return true;
    }
    if (anim == kHurt) return HurtRules(f);
    if (anim == kWeapon) return WeaponRules(f);
    if (anim == kLand) return LandRules(f);
    return true;
}

// Turns to face the stick when it points behind him.
void TurnToStick(GameFunction& f)
{
    // An xd of 0 never matches the opposite facing, so he keeps his side when the stick is at
    // rest.
    auto& me = f.me;
    if (me[g_var_xd] == -GameValue(me[g_var_image_xscale])) Turn(f);
}

void AirRules(GameFunction& f)
{
    auto& me = f.me;
    const GameValue anim = me[g_var_anim];
    if (anim == kJump) {
        // Negative yspd is upwards, so zero marks the top of the jump, and kFall takes over there.
        f.Line(5); if (me[g_var_yspd] >= 0) {
            Switch(f, kFall);
        } else if (me[g_var_pu]) {
            f.Line(7); if (me[g_var_xspd] != 0) TurnToStick(f);
            f.Line(8); Switch(f, kAirkick);
        } else {
            // A jump without sideways speed can still be given a direction, once: after xspd is
            // set this test fails, and the jump can no longer be steered.
            f.Line(10); if (me[g_var_xd] != 0 && me[g_var_xspd] == 0) me[g_var_xspd] = me[g_var_xd] * me[g_var_walk_xspd];
            f.Line(11); Fall(f);
        }
    } else if (anim == kFall) {
        f.Line(14); if (me[g_var_pu]) {
            f.Line(15); TurnToStick(f);
            f.Line(16); Switch(f, kAirkick);
        } else {
            f.Line(18); LandOn(f, kLand);
        }
    } else if (anim == kAirkick) {
        f.Line(21); LandOn(f, kLand);
    } else if (anim == kDiaup) {
        f.Line(23); LandOn(f, kDiaup2);
    } else if (anim == kDiaup2 || anim == kDiaup3) {
        f.Line(25); LandOn(f, kLie);
    } else if (anim == kBorn) {
        f.Line(27); LandOn(f, kStand);
    } else if (anim == kCpunch2b || anim == kSkill3c) {
        // After these two slams he can go straight into the flying kick before he lands.
        f.Line(29); if (DownJumpTest(f)) {
            f.Line(30); Afterimage(f);
            f.Line(31); Switch(f, kAirkick2);
        } else {
            f.Line(33); LandOn(f, kStand);
        }
    } else if (anim == kPunch4 || anim == kAirkick2) {
        f.Line(36); if (anim == kPunch4) me[g_var_xspd] = f.Call(g_fn_lerp, me[g_var_xspd], 0, kPunch4Drag);
        // The hitbox has to be closed before kSquat2, or the blow would stay live while he
        // crouches on the floor.
        f.Line(37); if (Fall(f)) {
            f.Line(38); Deact(f);
            f.Line(39); Switch(f, kSquat2);
        }
    } else if (anim == kAircatch) {
        // The grab can only succeed on the way up: the collision event looks for kAircatch, and at
        // the top this turns into kFall.
        f.Line(42); if (me[g_var_yspd] >= 0) Switch(f, kFall);
        else Fall(f);
    } else if (anim == kCjump) {
        f.Line(45); if (me[g_var_pu]) {
            const GameValue held = me[g_var_catch_tag];
            f.Line(46); for (GameWith with(f, held); with.Next();) me[g_var_image_yscale] = -1;
            f.Line(47); Switch(f, kCpunch3);
        } else {
            // The jump with an enemy in his hands takes a direction only while rising and only
            // from no sideways speed, at 1.8. Landing without a press of pu lets the enemy go.
            f.Line(49); if (me[g_var_yspd] < 0 && me[g_var_xspd] == 0) me[g_var_xspd] = me[g_var_xd] * kCjumpSpeed;
            f.Line(50); if (Fall(f)) {
                f.Line(51); Uncatch(f);
                f.Line(52); Switch(f, kLand);
            }
        }
    } else if (anim == kCpunch2) {
        f.Line(56); LandOn(f, kCpunch2a);
    } else if (anim == kCpunch3) {
        f.Line(58); LandOn(f, kCpunch3a);
    } else if (anim == kSkilla) {
        f.Line(60); if (Fall(f)) {
            // The flag is cleared, but miss_time takes over: landing at time 1000 sets it to 1060,
            // so he stays protected for a while after he stands.
            f.Line(61); me[g_var_miss] = 0;
            f.Line(62); me[g_var_miss_time] = global[g_var_time] + kSkillaGrace;
            f.Line(63); Switch(f, kStand);
        }
    } else if (anim == kSkill3a) {
        // Unlike the jump with an enemy, this one can be steered in every step, up or down, at
        // 2.2.
        f.Line(66); if (me[g_var_xd] != 0) me[g_var_xspd] = me[g_var_xd] * kSkill3aSpeed;
        f.Line(67); LandOn(f, kSkill3b);
    }
}

// Where a carried enemy hangs in the state Brulo is now in; false when he
// carries none in it.
bool CarryPlace(GameFunction& f, GameValue& x, GameValue& y)
{
    auto& me = f.me;
    const GameValue anim = me[g_var_anim];
    const GameValue front = me[g_var_x] + me[g_var_image_xscale] * kHoldDistance;
    // kCpunch2a, kCpunch3a and kSkill3b are ground states. They are listed for the step in which
    // AirRules lands him and switches to them, so the enemy is still placed overhead in that step.
    if (anim == kCpunch2 || anim == kCpunch2a || anim == kCpunch3 || anim == kCpunch3a || anim == kSkill3b) {
        x = front;
        y = me[g_var_y] - kOverhead;
        return true;
    }
    if (anim == kCjump) {
        x = front;
        y = me[g_var_y] - kWaist;
        return true;
    }
    if (anim == kSkill3a) {
        const GameValue i = me[g_var_anim_index];
        // These positions are the ones that show frame 35 in kSkill3a's row; the others show frame
        // 37 and hold the enemy closer. Facing left at x 100, position 0 puts it at 82 and
        // position 2 at 88. The list has to follow the row if its frames change.
        const bool far = i == 0 || i == 1 || i == 4 || i == 5 || i == 8 || i == 9 || i == 12;
        x = far ? front : me[g_var_x] + me[g_var_image_xscale] * kPowerHoldDistance;
        // The enemy is level with Brulo while the frames alternate, and goes overhead at position
        // 12, the one held until he lands.
        y = i < 12 ? GameValue(me[g_var_y]) : me[g_var_y] - kOverhead;
        return true;
    }
    return false;
}

} // namespace

// The ground control: the rules of the current state, then the move, the
// drawing depth and the pinning of a held enemy.
GAME_EVENT(o_brulo, Other, 12)
{
    f.Line(2); if (!GroundRules(f)) return;
    MoveOnGround(f, 130);
    // The state is read again after the rules and the move, so an enemy he has just begun to throw
    // or jump with is not pinned any more.
    f.Line(133); if (me[g_var_anim] == kCatch || me[g_var_anim] == kCmove) {
        // Brulo's values are copied here because inside the loop me is the enemy. Adding 1 to the
        // depth draws the enemy behind him.
        const GameValue depth = me[g_var_depth] + 1, by = me[g_var_by];
        const GameValue x = me[g_var_x] + me[g_var_image_xscale] * kHoldDistance;
        const GameValue held = me[g_var_catch_tag];
        f.Line(134); for (GameWith with(f, held); with.Next();) {
            f.Line(135); me[g_var_depth] = depth;
            f.Line(136); me[g_var_by] = by;
            // This reads the by set one line above, so the order matters: with by 200 the enemy
            // hangs at y 192.
            f.Line(137); me[g_var_y] = me[g_var_by] - kWaist;
            f.Line(138); me[g_var_x] = x;
        }
    }
}

// The air control: thrown backwards by an enemy, or the rules of the
// current state, then the move along x and the carried enemy.
GAME_EVENT(o_brulo, Other, 13)
{
    if (Hero_CarriedOff(f)) return;
    f.Line(4); AirRules(f);
    f.Line(70); f.Script(tsl_Script_move_x);
    GameValue x, y;
    // The place is worked out after the rules and the move along x, so it uses the new state and
    // position; earlier, the enemy would trail Brulo by a step.
    f.Line(71); if (CarryPlace(f, x, y)) {
        const GameValue held = me[g_var_catch_tag];
        f.Line(72); for (GameWith with(f, held); with.Next();) {
            f.Line(73); me[g_var_x] = x;
            f.Line(74); me[g_var_y] = y;
        }
    }
}

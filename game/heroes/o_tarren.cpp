// Events of o_tarren and the methods they declare: the first hero. Create
// sets its stats and builds its state machine (the handlers of User Event 0,
// the table of User Event 1); walking into an enemy from the front grabs it.
// Step, the alarms, the hits and CleanUp are the hero parent's.
#include "game/heroes/Heroes_Code.h"
#include "game/heroes/TarrenMoves.h"
#include "game/Module/GameStrings.h"

#include "game/player/HeroActions.h"
#include "game/player/HeroMethod.h"
#include "game/player/HeroStates.h"

using namespace hero;
using namespace tarren;

namespace {

// The entry of each row is made by its own struct literal of User Event 1.
#define TARREN_LITERAL(n) g_var____struct___##n, CODE_Script____struct___##n##_tsl_Object_o_tarren_Other_11

// A row gives the state, its literal, the user event that controls it (2 on the ground, 3 in the
// air), the images, the times at which they end, and the start, update and end methods. Times
// count from the start of the state: kPunch with {2, 5, 7, 9} reaches index 1 at 2, index 2 at 5,
// index 3 at 7 and wraps to 0 at 9. Update methods and control rules compare these indices, not
// image numbers, so an inserted image shifts the hits of its row. Where times are given, both
// lists must be equally long.
const HeroStateRow kStates[] = {
    {kStand, TARREN_LITERAL(227), 2, {0}, {}, &g_var_stand_start, nullptr, nullptr},
    {kLand, TARREN_LITERAL(228), 2, {0}, {6}, &g_var_land_start, &g_var_land_update, nullptr},
    {kWalk, TARREN_LITERAL(229), 2, {1, 2, 3, 2}, {12, 24, 36, 48}, nullptr, nullptr, nullptr},
    {kHurt, TARREN_LITERAL(230), 2, {4}, {20}, &g_var_hurt_start, &g_var_hurt_update, nullptr},
    {kDiaup, TARREN_LITERAL(231), 3, {5}, {}, &g_var_diaup_start, nullptr, nullptr},
    {kDiaup2, TARREN_LITERAL(232), 3, {5}, {}, &g_var_diaup2_start, nullptr, nullptr},
    {kLie, TARREN_LITERAL(233), 2, {6, 7, 6, 7}, {30, 40, 50, 60}, &g_var_lie_start, &g_var_lie_update, nullptr},
    {kSquat, TARREN_LITERAL(234), 2, {8}, {16}, nullptr, &g_var_squat_update, &g_var_squat_end},
    {kSquat2, TARREN_LITERAL(235), 2, {8}, {16}, &g_var_squat2_start, &g_var_squat_update, nullptr},
    {kDie, TARREN_LITERAL(236), 2, {6, 7, 6}, {30, 50, 90}, nullptr, &g_var_die_update, nullptr},
    {kBorn, TARREN_LITERAL(237), 3, {10}, {}, &g_var_born_start, nullptr, nullptr},
    {kJump, TARREN_LITERAL(238), 3, {9}, {}, &g_var_jump_start, nullptr, nullptr},
    {kJump2, TARREN_LITERAL(239), 3, {9, 11, 12, 13, 10}, {8, 14, 20, 26, 100}, nullptr, nullptr, nullptr},
    {kJump3, TARREN_LITERAL(240), 3, {9, 13, 12, 11, 10}, {8, 14, 20, 26, 100}, nullptr, nullptr, nullptr},
    {kFall, TARREN_LITERAL(241), 3, {10}, {}, nullptr, nullptr, nullptr},
    {kPunch, TARREN_LITERAL(242), 2, {14, 15, 14, 14}, {2, 5, 7, 9}, &g_var_punch_start, &g_var_punch_update, nullptr},
    {kPunch2, TARREN_LITERAL(243), 2, {16, 17, 16, 16}, {3, 7, 11, 13}, &g_var_punch_start, &g_var_punch2_update, nullptr},
    {kPunch3, TARREN_LITERAL(244), 2, {18, 19, 20, 16}, {3, 6, 22, 32}, &g_var_punch_start, &g_var_punch3_update, nullptr},
    {kPunch4, TARREN_LITERAL(245), 2, {18, 19}, {6, 10}, &g_var_punch_start, &g_var_punch4_update, nullptr},
    {kPunch4a, TARREN_LITERAL(246), 3, {21, 21, 21}, {4, 14, 100}, &g_var_punch4a_start, &g_var_punch4a_update, &g_var_skill_end},
    {kPunch5, TARREN_LITERAL(247), 3, {44, 45, 46, 47}, {10, 16, 24, 36}, &g_var_punch5_start, &g_var_punch5_update, &g_var_skill_end},
    {kFall2, TARREN_LITERAL(248), 3, {22, 12, 11, 13, 23, 10}, {6, 9, 12, 15, 18, 100}, nullptr, nullptr, nullptr},
    {kAirkick, TARREN_LITERAL(249), 3, {24}, {}, &g_var_airkick_start, nullptr, nullptr},
    {kAirkick2, TARREN_LITERAL(250), 3, {25}, {}, &g_var_airkick2_start, nullptr, nullptr},
    {kAirkick3, TARREN_LITERAL(251), 3, {29, 26}, {10, 100}, &g_var_airkick3_start, &g_var_airkick3_update, &g_var_skill_end},
    {kAirkick4, TARREN_LITERAL(252), 3, {42, 43}, {10, 26}, &g_var_airkick3_start, &g_var_airkick4_update, &g_var_skill_end},
    {kCyclone, TARREN_LITERAL(253), 3, {26, 27, 28, 29}, {4, 8, 12, 16}, &g_var_cyclone_start, &g_var_cyclone_update, nullptr},
    {kFlarecast, TARREN_LITERAL(254), 2, {30, 31, 32, 33, 34, 35, 34}, {7, 14, 21, 25, 29, 39, 43}, &g_var_flarecast_start, &g_var_flarecast_update, nullptr},
    {kCatch, TARREN_LITERAL(255), 2, {36}, {80}, &g_var_catch_start, &g_var_catch_update, nullptr},
    {kCpunch, TARREN_LITERAL(256), 2, {37}, {20}, &g_var_cpunch_start, &g_var_cpunch_update, nullptr},
    {kThrow, TARREN_LITERAL(257), 2, {38, 39}, {10, 20}, &g_var_throw_start, &g_var_throw_update, nullptr},
    {kRush, TARREN_LITERAL(258), 2, {8, 39}, {10, 30}, &g_var_rush_start, &g_var_rush_update, &g_var_skill_end},
    {kSkill, TARREN_LITERAL(259), 2,
     {14, 15, 16, 17, 14, 15, 16, 17, 14, 15, 16, 17, 14, 15, 16, 17, 14, 15, 16, 17, 18, 19, 20, 42},
     {16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 46, 49, 52, 55, 58, 61, 64, 67, 70, 73, 79, 82, 98, 104},
     &g_var_skill_start, &g_var_skill_update, nullptr},
    {kSkilla, TARREN_LITERAL(260), 3, {43}, {12}, &g_var_skilla_start, &g_var_skilla_update, nullptr},
    {kSkill2, TARREN_LITERAL(261), 2,
     {30, 31, 32, 33, 34, 35, 33, 34, 35, 33, 34, 35, 33, 34, 35, 33, 34, 35, 33, 34, 35, 31, 32, 33, 34, 35, 34},
     {16, 20, 24, 27, 30, 33, 36, 39, 42, 45, 48, 51, 54, 57, 60, 63, 66, 69, 72, 75, 78, 86, 94, 98, 102, 118, 122},
     &g_var_skill2_start, &g_var_skill2_update, nullptr},
    {kWeapon, TARREN_LITERAL(262), 2, {16, 17, 16, 17, 17}, {5, 13, 18, 24, 26}, &g_var_punch_start, &g_var_weapon_update, nullptr},
    {kWeapon2, TARREN_LITERAL(263), 2, {40, 41, 40}, {8, 20, 24}, &g_var_punch_start, &g_var_weapon2_update, nullptr},
    {kBekiss, TARREN_LITERAL(264), 3, {0}, {}, &g_var_bekiss_start, nullptr, nullptr},
    {kBekiss2, TARREN_LITERAL(265), 3, {4}, {}, nullptr, nullptr, nullptr},
    {kBethrow, TARREN_LITERAL(266), 3, {5}, {}, &g_var_bekiss_start, nullptr, nullptr},
    {kBethrow2, TARREN_LITERAL(267), 2, {48}, {}, nullptr, nullptr, nullptr},
    {kBecatch, TARREN_LITERAL(268), 3, {0}, {}, &g_var_bekiss_start, nullptr, nullptr},
    {kDiaup3, TARREN_LITERAL(269), 3, {48}, {}, &g_var_diaup3_start, nullptr, nullptr},
};

#undef TARREN_LITERAL

} // namespace

// The order of the steps matters. The hero enters its first state inside User Event 1, the last
// call here, so the stats, the shadow and the handlers have to be in place by then; a value set
// afterwards would come too late for the start method of kStand.
GAME_EVENT(o_tarren, Create, 0)
{
    // Up is negative because y grows downwards, so a jump speed of -5 lifts the hero. The cyclone
    // and the charge pay cyclone_mp; the rush, the rising punch and the air specials pay the
    // lighter skill_mp. The control rules test the lighter cost with >=, so at a cost of 15 a hero
    // with 15 points may act and one with 14 may not.
    CreateStats(f, kLife.standMask, {.walkX = 1.4, .walkY = 1.0, .jumpSpeed = -5, .cycloneMp = 25, .skillMp = 15});
    // This records which object serves as the shadow; the assignment itself creates no instance.
    f.Line(10); me[g_var_shadow] = OBJ_o_tarren_shadow;
    // The rows of kStates refer to their handlers through variables such as punch_start, which
    // this event fills, so it has to run before the table is built.
    f.Line(11); f.Call(g_fn_event_user, 0);
    f.Line(12); f.Call(g_fn_event_user, 1);
}

// The state table, then the hero stands.
GAME_EVENT(o_tarren, Other, 11)
{
    // A nullptr in a row means the state has no method for that moment. Rows without times have no
    // update method either, so their way out lies elsewhere: AirRules, for example, moves kJump on
    // to kFall once yspd is no longer negative.
    f.Line(1); Hero_BuildStates(f, kStates);
    // The first state can be entered only once its row exists, so this follows the build.
    f.Line(51); Switch(f, kStand);
}

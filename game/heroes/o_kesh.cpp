// Events of o_kesh and the methods they declare: the fast hero. Create sets
// his stats and builds his state machine (the handlers of User Event 0, the
// table of User Event 1); User Events 2 and 3 are his ground and air
// controls. Step, alarm 0, the hits and CleanUp are the hero parent's; his
// own alarm 1 also waits while an air shot flies.
#include "game/heroes/Heroes_Code.h"
#include "game/Module/GameStrings.h"

#include "game/heroes/KeshFrames.h"
#include "game/heroes/KeshMoves.h"
#include "game/player/HeroHitbox.h"
#include "game/player/HeroActions.h"
#include "game/player/HeroDraw.h"
#include "game/player/HeroMethod.h"
#include "game/player/HeroStates.h"

#include <cmath>
#include <string_view>

using namespace hero;
using namespace kesh;

namespace {

constexpr double kAirShotAp = 6;
constexpr double kAirShotSpeed = 1.2;
constexpr double kCycloneSpeed = 1.2;

// What "skill" does at each of its 39 positions: H, M, L the high, middle
// and low jab, R the hitbox removed, K the kick, T the rising kick, F the
// final kick, E the end, - nothing.
constexpr std::string_view kFlurry = "EHRMRLRMRHRMRLRMRHRMRLR-MRKR--TR-K---FR";

// The entry of each row is made by its own struct literal of User Event 1.
#define KESH_LITERAL(n) g_var____struct___##n, CODE_Script____struct___##n##_tsl_Object_o_kesh_Other_11

const HeroStateRow kStates[] = {
    {kStand, KESH_LITERAL(80), 2, {0}, {}, &g_var_stand_start, nullptr, nullptr},
    {kLand, KESH_LITERAL(81), 2, {0}, {6}, &g_var_land_start, &g_var_land_update, nullptr},
    {kWalk, KESH_LITERAL(82), 2, {1, 2, 3, 4}, {11, 22, 33, 44}, nullptr, nullptr, nullptr},
    {kHurt, KESH_LITERAL(83), 2, {5}, {20}, &g_var_hurt_start, &g_var_hurt_update, nullptr},
    {kDiaup, KESH_LITERAL(84), 3, {6}, {}, &g_var_diaup_start, nullptr, nullptr},
    {kDiaup2, KESH_LITERAL(85), 3, {6}, {}, &g_var_diaup2_start, nullptr, nullptr},
    {kLie, KESH_LITERAL(86), 2, {7, 8, 7, 8}, {30, 40, 50, 60}, &g_var_lie_start, &g_var_lie_update, nullptr},
    {kSquat, KESH_LITERAL(87), 2, {9}, {16}, nullptr, &g_var_squat_update, &g_var_squat_end},
    {kSquat2, KESH_LITERAL(88), 2, {9}, {16}, &g_var_squat2_start, &g_var_squat_update, nullptr},
    {kDie, KESH_LITERAL(89), 2, {7, 8, 7}, {30, 50, 90}, nullptr, &g_var_die_update, nullptr},
    {kBorn, KESH_LITERAL(90), 3, {11}, {}, &g_var_born_start, nullptr, nullptr},
    {kJump, KESH_LITERAL(91), 3, {10}, {}, &g_var_jump_start, nullptr, nullptr},
    {kJump2, KESH_LITERAL(92), 3, {10, 12, 13, 14, 15, 11}, {6, 10, 14, 18, 22, 100}, nullptr, nullptr, nullptr},
    {kJump3, KESH_LITERAL(93), 3, {10, 15, 14, 13, 12, 11}, {6, 10, 14, 18, 22, 100}, nullptr, nullptr, nullptr},
    {kFall, KESH_LITERAL(94), 3, {11}, {}, nullptr, nullptr, nullptr},
    {kPunch, KESH_LITERAL(95), 2, {16, 17, 18, 19, 20, 21, 22, 16, 16}, {2, 5, 7, 10, 12, 15, 17, 19, 21}, &g_var_punch_start, &g_var_punch_update, nullptr},
    {kPunch2, KESH_LITERAL(96), 2, {23, 24, 23, 23}, {3, 7, 10, 12}, &g_var_punch_start, &g_var_punch2_update, nullptr},
    {kPunch3, KESH_LITERAL(97), 2, {25, 26, 27, 28}, {5, 9, 23, 31}, &g_var_punch_start, &g_var_punch3_update, nullptr},
    {kPunch4, KESH_LITERAL(98), 2, {29}, {4}, &g_var_punch_start, &g_var_punch4_update, nullptr},
    {kPunch4a, KESH_LITERAL(99), 3, {30, 31}, {6, 10}, &g_var_punch4a_start, &g_var_punch4a_update, &g_var_skill_end},
    {kFall2, KESH_LITERAL(100), 3, {13, 12, 11}, {4, 8, 100}, nullptr, nullptr, nullptr},
    {kKick, KESH_LITERAL(101), 2, {40, 41, 42, 25, 26, 43, 44}, {4, 8, 12, 16, 20, 35, 43}, nullptr, &g_var_kick_update, nullptr},
    {kKick2, KESH_LITERAL(102), 2, {26, 43, 44}, {10, 22, 30}, &g_var_kick2_start, &g_var_kick2_update, &g_var_skill_end},
    {kAirkick, KESH_LITERAL(103), 3, {32}, {}, &g_var_airkick_start, nullptr, nullptr},
    {kAirkick2, KESH_LITERAL(104), 3, {33}, {}, &g_var_airkick2_start, nullptr, nullptr},
    {kAirkick3, KESH_LITERAL(105), 3, {33}, {6}, &g_var_airkick3_start, &g_var_airkick3_update, nullptr},
    {kAirkick3a, KESH_LITERAL(106), 3, {38, 39}, {4, 8}, &g_var_airkick3a_start, nullptr, &g_var_skill_end},
    {kAirpunch, KESH_LITERAL(107), 3, {54, 55, 56, 57, 58, 59}, {2, 4, 6, 8, 10, 12}, &g_var_airpunch_start, nullptr, &g_var_skill_end},
    {kCyclone, KESH_LITERAL(108), 3, {34, 35, 36, 37}, {4, 8, 12, 16}, &g_var_cyclone_start, &g_var_cyclone_update, nullptr},
    {kCatch, KESH_LITERAL(109), 2, {45}, {80}, &g_var_catch_start, &g_var_catch_update, nullptr},
    {kCpunch, KESH_LITERAL(110), 2, {46}, {20}, &g_var_cpunch_start, &g_var_cpunch_update, nullptr},
    {kThrow, KESH_LITERAL(111), 2, {47, 48, 49, 50, 51}, {6, 18, 24, 30, 36}, &g_var_throw_start, &g_var_throw_update, nullptr},
    {kSkill, KESH_LITERAL(112), 2,
     {16, 17, 18, 19, 20, 21, 22, 19, 20, 17, 18, 19, 20, 21, 22, 19, 20, 17, 18, 19, 20, 21, 22, 23, 24, 40, 41, 42, 25, 26, 43, 44, 40, 41, 42, 25, 26, 43, 44},
     {16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 63, 68, 71, 74, 77, 80, 83, 86, 89, 92, 95, 98, 101, 104, 108, 116},
     &g_var_skill_start, &g_var_skill_update, nullptr},
    {kSkill2, KESH_LITERAL(113), 2, {9, 9, 9, 9, 9, 9, 39}, {16, 32, 48, 64, 80, 94, 112}, &g_var_skill_start, &g_var_skill2_update, nullptr},
    {kWeapon, KESH_LITERAL(114), 2, {52, 53, 52}, {4, 12, 16}, &g_var_punch_start, &g_var_weapon_update, nullptr},
    {kBekiss, KESH_LITERAL(115), 3, {0}, {}, &g_var_bekiss_start, nullptr, nullptr},
    {kBekiss2, KESH_LITERAL(116), 3, {5}, {}, nullptr, nullptr, nullptr},
    {kBethrow, KESH_LITERAL(117), 3, {6}, {}, &g_var_bekiss_start, nullptr, nullptr},
    {kBethrow2, KESH_LITERAL(118), 2, {60}, {}, nullptr, nullptr, nullptr},
    {kBecatch, KESH_LITERAL(119), 3, {0}, {}, &g_var_bekiss_start, nullptr, nullptr},
    {kDiaup3, KESH_LITERAL(120), 3, {60}, {}, &g_var_diaup3_start, nullptr, nullptr},
};

#undef KESH_LITERAL

// The held enemy, knocked away from Kesh.
void KnockHeldDown(GameFunction& f, const GameValue& enemy)
{
    for (GameWith with(f, enemy); with.Next();) KnockAway(f, 0.9, 5);
}

} // namespace

GAME_EVENT(o_kesh, Create, 0)
{
    CreateStats(f, kLife.standMask, {.walkX = 1.6, .walkY = 1.15, .jumpSpeed = -5.2, .cycloneMp = 25, .skillMp = 15});
    f.Line(10); me[g_var_skill2_mp] = 20;
    f.Line(11); me[g_var_shadow] = OBJ_o_kesh_shadow;
    f.Line(12); me[g_var_air_blt] = f.Method(CODE_Script_air_blt_tsl_Object_o_kesh_Create_0);
    f.Line(13); f.Call(g_fn_event_user, 0);
    f.Line(14); f.Call(g_fn_event_user, 1);
}

// The air shot: paid with magic, refused while knocked down, reborn, held,
// kissed or spinning; it flies the way and the slant the player holds.
GAME_METHOD(air_blt, o_kesh, Create, 0)
{
    f.Line(16); if (!me[g_var_sk]) return f.Return();
    f.Line(17); if (!(global[g_var_mp][me[g_var_n]] >= me[g_var_skill2_mp])) return f.Return();
    f.Line(18); for (const GameString* refused : {&kDiaup, &kDiaup2, &kBorn, &kBecatch, &kCyclone, &kBekiss, &kBekiss2, &kDiaup3})
        if (me[g_var_anim] == *refused) return f.Return();
    f.Line(19); global[g_var_mp][me[g_var_n]] -= me[g_var_skill2_mp];
    f.Line(20); const GameValue shot = f.Script(tsl_Script_create_bullet, me[g_var_x], me[g_var_y], OBJ_o_blt_p03, kAirShotAp);
    f.Line(21); if (me[g_var_yd] != 0) shot[g_var_yspd] = me[g_var_yd] * kAirShotSpeed;
    f.Line(22); if (me[g_var_xd] != 0) shot[g_var_image_xscale] = me[g_var_xd];
    return f.Return();
}

// Magic also waits while any air shot, of either player, is flying.
GAME_EVENT(o_kesh, Alarm, 1)
{
    f.Line(1); me[g_var_alarm][1] = 2;
    f.Line(2); if (!me[g_var_skilling] && !f.Call(g_fn_instance_exists, OBJ_o_blt_p03) && global[g_var_mp][me[g_var_n]] < kFullMp)
        global[g_var_mp][me[g_var_n]] += 1;
}

// ---- standing, hits, lying, rebirth, being held ----

// ---- the punch chain ----

HERO_METHOD(o_kesh, punch_start)
{
    auto& me = f.me;
    f.Line(2); FaceInput(f);
    f.Line(3); StopMoving(f);
    f.Line(4); me[g_var_old_combo] = me[g_var_combo];
}

// Three jabs from high to low; however many land, they count as one hit of
// the combo, and none ends it.
HERO_METHOD(o_kesh, punch_update)
{
    auto& me = f.me;
    f.Line(7); if (i == 1 || i == 3 || i == 5) {
        f.Line(8); Sound(f, SND_swing, 2);
        f.Line(9); Hero_Hitbox(f, kJabs[(i.Int() - 1) / 2]);
    } else if (i == 2 || i == 4 || i == 6) {
        f.Line(11); Deact(f);
    } else if (i == 7) {
        f.Line(13); if (me[g_var_combo] == me[g_var_old_combo]) CleanCombo(f);
        else me[g_var_combo] = me[g_var_old_combo] + 1;
    } else if (i == 0) {
        f.Line(16); Switch(f, kStand);
    }
}

HERO_METHOD(o_kesh, punch2_update)
{
    auto& me = f.me;
    f.Line(19); if (i == 1) {
        f.Line(20); Sound(f, SND_swing, 2);
        f.Line(21); Hero_Hitbox(f, kPunch2Hit);
    } else if (i == 2) {
        f.Line(23); if (me[g_var_combo] == me[g_var_old_combo]) CleanCombo(f);
        f.Line(24); Deact(f);
    } else if (i == 0) {
        f.Line(26); Switch(f, kStand);
    }
}

// The finisher closes the combo before it lunges.
HERO_METHOD(o_kesh, punch3_update)
{
    auto& me = f.me;
    f.Line(29); if (i == 2) {
        f.Line(30); CleanCombo(f);
        f.Line(31); Sound(f, SND_swing, 2);
        f.Line(32); Hero_Hitbox(f, kPunch3Hit);
        f.Line(33); me[g_var_xspd] = me[g_var_image_xscale] * 4;
    } else if (i == 3) {
        f.Line(35); Deact(f);
        f.Line(36); me[g_var_xspd] = 0;
    } else if (i == 0) {
        f.Line(38); Switch(f, kStand);
    }
}

HERO_METHOD(o_kesh, punch4a_start)
{
    auto& me = f.me;
    f.Line(44); PayMagic(f, g_var_skill_mp);
    f.Line(45); Sound(f, SND_swing, 2);
    f.Line(46); Hero_Hitbox(f, kUppercut);
    f.Line(47); me[g_var_yspd] = -7;
}

// Every frame change renews the climb; the wrap falls.
HERO_METHOD(o_kesh, punch4a_update)
{
    auto& me = f.me;
    f.Line(50); if (i == 0) {
        f.Line(51); Deact(f);
        f.Line(52); Switch(f, kFall2);
    }
    f.Line(54); me[g_var_yspd] = -2;
}

// ---- kicks and aerials ----

HERO_METHOD(o_kesh, skill_end)
{
    f.Line(57); f.me[g_var_skilling] = 0;
}

HERO_METHOD(o_kesh, kick_update)
{
    f.Line(60); if (i == 0) {
        Switch(f, kStand);
    } else if (i == 1) {
        f.Line(62); Sound(f, SND_jump, 2);
        f.Line(63); Hero_Hitbox(f, kKickHits[0]);
    } else if (i == 5) {
        f.Line(65); Sound(f, SND_heavy, 2);
        f.Line(66); Hero_Hitbox(f, kKickHits[1]);
    } else if (i == 2 || i == 6) {
        f.Line(68); Deact(f);
    }
}

// The cost is taken before the hitbox of a cancelled kick goes.
HERO_METHOD(o_kesh, kick2_start)
{
    auto& me = f.me;
    f.Line(71); FaceInput(f);
    f.Line(72); global[g_var_mp][me[g_var_n]] -= me[g_var_cyclone_mp];
    f.Line(73); Deact(f);
    f.Line(74); StopMoving(f);
    f.Line(75); me[g_var_skilling] = 1;
}

HERO_METHOD(o_kesh, kick2_update)
{
    auto& me = f.me;
    f.Line(77); if (i == 0) {
        Switch(f, kStand);
    } else if (i == 1) {
        f.Line(79); me[g_var_xspd] = me[g_var_image_xscale] * 6;
        f.Line(80); Sound(f, SND_heavy, 2);
        f.Line(81); Hero_Hitbox(f, kKick2Hit);
    } else if (i == 2) {
        f.Line(83); me[g_var_xspd] = 0;
        f.Line(84); Deact(f);
    }
}

// A short hop forwards, paid only when it turns into the kick.
HERO_METHOD(o_kesh, airkick3_start)
{
    auto& me = f.me;
    f.Line(93); FaceInput(f);
    f.Line(94); me[g_var_xspd] = me[g_var_image_xscale] * 1.8;
    f.Line(95); me[g_var_yspd] = -3.5;
}

HERO_METHOD(o_kesh, airkick3a_start)
{
    auto& me = f.me;
    f.Line(101); PayMagic(f, g_var_skill_mp);
    f.Line(102); me[g_var_xspd] = me[g_var_image_xscale] * 5;
    f.Line(103); Sound(f, SND_heavy, 2);
    f.Line(104); Hero_Hitbox(f, kAirkick3aHit);
}

HERO_METHOD(o_kesh, airpunch_start)
{
    auto& me = f.me;
    f.Line(107); PayMagic(f, g_var_skill_mp);
    f.Line(108); me[g_var_xspd] = me[g_var_image_xscale] * 2.2;
    f.Line(109); me[g_var_yspd] = -4.2;
    f.Line(110); Sound(f, SND_swing, 2);
    f.Line(111); Hero_Hitbox(f, kAirpunchHit);
}

// ---- specials and the weapon ----

// A spinning leap straight up, untouchable, driving enemies away on both
// sides.
HERO_METHOD(o_kesh, cyclone_start)
{
    auto& me = f.me;
    f.Line(114); PayMagic(f, g_var_cyclone_mp);
    f.Line(115); Sound(f, SND_spin, 2);
    f.Line(116); me[g_var_miss] = 1;
    f.Line(117); me[g_var_xspd] = 0;
    f.Line(118); me[g_var_yspd] = me[g_var_jump_spd];
    f.Line(119); Hero_Hitbox(f, kSpin);
}

HERO_METHOD(o_kesh, cyclone_update)
{
    f.Line(122); if (i == 0 || i == 2) Sound(f, SND_spin, 2);
}

// Twelve jabs and three kicks, by the flurry's plan.
HERO_METHOD(o_kesh, skill_update)
{
    auto& me = f.me;
    const int32_t position = i.Int();
    if (position < 0 || position >= static_cast<int32_t>(kFlurry.size()))
        return;
    switch (kFlurry[position]) {
    case 'H': f.Line(133); Hero_Hitbox(f, kFlurryHigh); break;
    case 'M': f.Line(134); Hero_Hitbox(f, kFlurryMid); break;
    case 'L': f.Line(135); Hero_Hitbox(f, kFlurryLow); break;
    case 'R': f.Line(136); Deact(f); break;
    case 'K':
        f.Line(138); Sound(f, SND_jump, 2);
        f.Line(139); Hero_Hitbox(f, kFlurryKick);
        break;
    case 'T':
        f.Line(141); Sound(f, SND_heavy, 2);
        f.Line(142); Hero_Hitbox(f, kFlurryKick2);
        break;
    case 'F':
        f.Line(144); me[g_var_xspd] = me[g_var_image_xscale] * 6;
        f.Line(145); Sound(f, SND_heavy, 2);
        f.Line(146); Hero_Hitbox(f, kFlurryFinal);
        break;
    case 'E':
        f.Line(148); EndPowerMove(f);
        f.Line(149); Switch(f, kStand);
        break;
    default: break;
    }
}

// Five shots fanned by their frames, then a dash kick.
HERO_METHOD(o_kesh, skill2_update)
{
    auto& me = f.me;
    f.Line(152); if (i >= 1 && i <= 5) {
        f.Line(153); const GameValue shot = f.Script(tsl_Script_create_bullet, me[g_var_x], me[g_var_y], OBJ_o_blt_p04, 6, 1);
        f.Line(154); if (i > 1) shot[g_var_image_index] = i - 1;
    } else if (i == 6) {
        f.Line(156); Sound(f, SND_heavy, 2);
        f.Line(157); me[g_var_xspd] = me[g_var_image_xscale] * 8;
        f.Line(158); Hero_Hitbox(f, kDashKick);
    } else if (i == 0) {
        f.Line(160); EndPowerMove(f);
        f.Line(161); Deact(f);
        f.Line(162); Switch(f, kStand);
    }
}

HERO_METHOD(o_kesh, weapon_update)
{
    auto& me = f.me;
    f.Line(165); if (i == 1) {
        f.Line(166); global[g_var_wpn][me[g_var_n]] -= 1;
        f.Line(167); f.Script(tsl_Script_create_bullet, me[g_var_x] + me[g_var_image_xscale] * 18, me[g_var_y] - 12, OBJ_o_blt_p05, 24, 1);
    } else if (i == 0) {
        f.Line(169); Switch(f, kStand);
    }
}

// ---- the hold, its blows and the throw ----

// A hold left alone lets the enemy go.
HERO_METHOD(o_kesh, catch_update)
{
    f.Line(175); Uncatch(f);
    f.Line(176); Switch(f, kStand);
}

// Two blows of 4 keep the enemy held; the third, of 7, or a blow that
// empties it knocks it away and ends the hold.
HERO_METHOD(o_kesh, cpunch_start)
{
    auto& me = f.me;
    f.Line(179); me[g_var_miss] = 1;
    f.Line(180); Sound(f, SND_hit, 3);
    f.Line(181); Spark(f, 10, 16);
    const GameValue enemy = me[g_var_catch_tag];
    f.Line(183); if (me[g_var_combo] > 1) {
        f.Line(184); me[g_var_combo] = 0;
        f.Line(185); f.CallMember(enemy, g_var_get_hurt, 7);
        f.Line(186); KnockHeldDown(f, enemy);
        f.Line(187); EnemyBar(f, 1);
        f.Line(188); me[g_var_catch_tag] = kNoOne;
    } else {
        f.Line(190); me[g_var_combo] += 1;
        f.Line(191); if (f.CallMember(enemy, g_var_get_hurt, 4)) {
            KnockHeldDown(f, enemy);
        } else {
            for (GameWith with(f, enemy); with.Next();) Switch(f, kChurt);
        }
        f.Line(195); EnemyBar(f, 1);
        f.Line(196); if (enemy[g_var_hp] <= 0) {
            f.Line(197); me[g_var_combo] = 0;
            f.Line(198); me[g_var_catch_tag] = kNoOne;
        }
    }
}

// The enemy is turned to face Kesh and thrown over him with a body
// projectile that strikes whatever it flies into.
HERO_METHOD(o_kesh, throw_start)
{
    auto& me = f.me;
    f.Line(209); StopMoving(f);
    f.Line(210); Sound(f, SND_throw, 2);
    f.Line(211); me[g_var_miss] = 1;
    const GameValue enemy = me[g_var_catch_tag];
    f.Line(212); enemy[g_var_image_xscale] = -GameValue(me[g_var_image_xscale]);
    f.Line(213); enemy[g_var_x] = me[g_var_x] - enemy[g_var_image_xscale] * 16;
    f.Line(214); enemy[g_var_y] = me[g_var_y] - 8;
    f.Line(215); enemy[g_var_by] = me[g_var_by];
    f.Line(216); f.CallMember(enemy, g_var_get_hurt, 12);
    f.Line(217); for (GameWith with(f, enemy); with.Next();) Switch(f, kBethrow);
    f.Line(218); const GameValue body = f.Script(tsl_Script_create_bullet, enemy[g_var_x], enemy[g_var_y], OBJ_o_blt_p01, 4, 1);
    f.Line(219); body[g_var_image_xscale] = -GameValue(me[g_var_image_xscale]);
    f.Line(220); enemy[g_var_throw_blt] = body;
    f.Line(221); EnemyBar(f, 1);
    f.Line(222); me[g_var_catch_tag] = kNoOne;
    f.Line(223); me[g_var_combo] = 0;
}

HERO_METHOD(o_kesh, throw_update)
{
    auto& me = f.me;
    f.Line(226); if (i == 0) {
        f.Line(227); me[g_var_miss_time] = global[g_var_time] + kGrace;
        f.Line(228); Switch(f, kStand);
    }
}

// The state table, then the hero stands.
GAME_EVENT(o_kesh, Other, 11)
{
    f.Line(1); Hero_BuildStates(f, kStates);
    f.Line(48); Switch(f, kStand);
}

// ---- the controls ----

namespace {

void KickPick(GameFunction& f)
{
    Switch(f, f.me[g_var_xd] != 0 ? kKick2 : kCyclone);
}

// With up held Kesh throws over his other shoulder.
void ThrowOr(GameFunction& f, const GameString& otherwise)
{
    if (ComboThrowTest(f))
        ThrowLastHit(f, -1);
    else
        Switch(f, otherwise);
}

// What each ground state makes of the inputs; false when the rule that acted
// ends the event before the hero moves.
bool StandOrWalk(GameFunction& f)
{
    auto& me = f.me;
    f.Line(2); if (me[g_var_jp]) { Switch(f, kJump); return false; }
    f.Line(3); if (SkillTest(f)) { KickPick(f); return false; }
    f.Line(4); if (PowerTest(f)) { PowerPick(f); return true; }
    f.Line(5); if (me[g_var_pu]) {
        f.Line(6); if (global[g_var_wpn][me[g_var_n]] > 0) Switch(f, kWeapon);
        else if (me[g_var_combo] == 0 || me[g_var_combo] == 1) Switch(f, kPunch);
        else if (me[g_var_combo] == 2) Switch(f, kPunch2);
        else if (me[g_var_combo] == 3) ThrowOr(f, kPunch3);
        return true;
    }
    f.Line(11); FaceInput(f);
    f.Line(12); if (me[g_var_xd] != 0 || me[g_var_yd] != 0) {
        f.Line(13); WalkingSpeeds(f);
        f.Line(14); Switch(f, kWalk);
    } else {
        f.Line(16); Switch(f, kStand);
    }
    return true;
}

bool Squatting(GameFunction& f)
{
    f.Line(19); FaceInput(f);
    f.Line(20); if (SkillTest(f)) { KickPick(f); return false; }
    f.Line(21); if (PowerTest(f)) { PowerPick(f); return true; }
    f.Line(22); if (UpPunchTest(f)) { Switch(f, kPunch4); return false; }
    return true;
}

bool Landing(GameFunction& f)
{
    f.Line(25); if (SkillTest(f)) { KickPick(f); return false; }
    f.Line(26); if (PowerTest(f)) { PowerPick(f); return true; }
    f.Line(27); if (UpPunchTest(f)) { Switch(f, kAirkick3); return false; }
    return true;
}

bool Punching(GameFunction& f)
{
    auto& me = f.me;
    bool acted = false;
    f.Line(30); if (me[g_var_jp]) { Switch(f, kJump); return false; }
    f.Line(31); const bool go = Cancels(f, KickPick, acted);
    if (acted) return go;
    f.Line(32); if (me[g_var_pu]) {
        f.Line(33); if (me[g_var_anim_index] == 8) {
            f.Line(34); if (me[g_var_combo] < 2) f.Script(tsl_Script_anim_restart);
            else Switch(f, kPunch2);
        } else if (me[g_var_xd1] == me[g_var_image_xscale]) {
            f.Line(37); Deact(f);
            f.Line(38); Switch(f, kKick);
        }
    }
    return true;
}

bool Punching2(GameFunction& f)
{
    auto& me = f.me;
    bool acted = false;
    f.Line(41); if (me[g_var_jp]) { Switch(f, kJump); return false; }
    f.Line(42); const bool go = Cancels(f, KickPick, acted);
    if (acted) return go;
    f.Line(43); if (me[g_var_pu] && me[g_var_anim_index] == 3) {
        f.Line(44); if (me[g_var_combo] == 3) ThrowOr(f, kPunch3);
        else Switch(f, kPunch);
    }
    return true;
}

bool Punching3(GameFunction& f)
{
    auto& me = f.me;
    bool acted = false;
    f.Line(48); SlowDown(f, 0.2);
    f.Line(49); const bool go = Cancels(f, KickPick, acted);
    if (acted) return go;
    f.Line(50); if (me[g_var_anim_index] >= 2 && UpPunchTest(f)) {
        f.Line(51); Afterimage(f);
        f.Line(52); Switch(f, kPunch4);
    }
    return true;
}

bool Kicking(GameFunction& f)
{
    auto& me = f.me;
    bool acted = false;
    f.Line(55); if (me[g_var_anim_index] >= 5 && UpPunchTest(f)) {
        f.Line(56); Afterimage(f);
        f.Line(57); Switch(f, kAirpunch);
        return false;
    }
    f.Line(59); return Cancels(f, KickPick, acted);
}

bool Kicking2(GameFunction& f)
{
    f.Line(62); SlowDown(f, 0.1);
    f.Line(63); if (PowerTest(f)) PowerPick(f);
    return true;
}

// Kesh can aim while the power specials wind up.
bool Special(GameFunction& f, double lastTurn)
{
    auto& me = f.me;
    f.Line(66); SlowDown(f, 0.2);
    f.Line(67); if (me[g_var_anim_index] > 0 && me[g_var_anim_index] < lastTurn) FaceInput(f);
    return true;
}

// Every way out of the hold but a blow or a throw lets the enemy go first.
bool Holding(GameFunction& f)
{
    auto& me = f.me;
    f.Line(70); if (SkillTest(f)) { Uncatch(f); KickPick(f); return false; }
    f.Line(71); if (PowerTest(f)) { Uncatch(f); PowerPick(f); return true; }
    f.Line(72); if (me[g_var_jp]) { Uncatch(f); CleanCombo(f); Switch(f, kJump); return false; }
    f.Line(73); if (me[g_var_yd] == -1 && me[g_var_pu1] && global[g_var_mp][me[g_var_n]] >= me[g_var_skill_mp]) {
        Uncatch(f);
        Switch(f, kPunch4);
        return false;
    }
    f.Line(78); if (me[g_var_pu]) {
        f.Line(79); if (me[g_var_xd] == 0) {
            Switch(f, kCpunch);
        } else {
            f.Line(81); if (me[g_var_xd] == me[g_var_image_xscale]) me[g_var_image_xscale] = -GameValue(me[g_var_image_xscale]);
            f.Line(82); Switch(f, kThrow);
        }
    }
    return true;
}

bool Hurting(GameFunction& f)
{
    f.Line(85); if (SkillTest(f)) { Switch(f, kCyclone); return false; }
    f.Line(86); if (PowerTest(f)) PowerPick(f);
    return true;
}

// The power rule does not stop the search: a jump in the same step still
// wins.
bool Throwing(GameFunction& f)
{
    auto& me = f.me;
    f.Line(89); if (SkillTest(f)) { Afterimage(f); KickPick(f); return false; }
    f.Line(90); if (PowerTest(f)) PowerPick(f);
    f.Line(91); if (me[g_var_jp]) { Switch(f, kJump); return false; }
    return true;
}

bool GroundRules(GameFunction& f)
{
    auto& me = f.me;
    const GameValue anim = me[g_var_anim];
    if (anim == kStand || anim == kWalk) return StandOrWalk(f);
    if (anim == kSquat || anim == kSquat2) return Squatting(f);
    if (anim == kLand) return Landing(f);
    if (anim == kPunch) return Punching(f);
    if (anim == kPunch2) return Punching2(f);
    if (anim == kPunch3) return Punching3(f);
    if (anim == kKick) return Kicking(f);
    if (anim == kKick2) return Kicking2(f);
    if (anim == kSkill) return Special(f, 37);
    if (anim == kSkill2) return Special(f, 6);
    if (anim == kCatch) return Holding(f);
    if (anim == kHurt) return Hurting(f);
    if (anim == kWeapon) return Throwing(f);
    return true;
}

// A jump state with punch pressed: down gives the stomp; backwards in a
// forward jump turns him first.
bool AirAttack(GameFunction& f, bool forwardJump)
{
    auto& me = f.me;
    if (!me[g_var_pu]) return false;
    if (me[g_var_yd] == 1) {
        Switch(f, kAirkick2);
    } else {
        if (forwardJump && me[g_var_xd] == -GameValue(me[g_var_image_xscale])) me[g_var_image_xscale] = -GameValue(me[g_var_image_xscale]);
        Switch(f, kAirkick);
    }
    return true;
}

void AirRules(GameFunction& f)
{
    auto& me = f.me;
    const GameValue anim = me[g_var_anim];
    if (anim == kJump) {
        f.Line(10); if (me[g_var_yspd] >= 0) {
            Switch(f, kFall);
        } else if (!AirAttack(f, false)) {
            f.Line(13); if (me[g_var_xd] != 0) {
                f.Line(14); me[g_var_xspd] = me[g_var_xd] * me[g_var_walk_xspd];
                f.Line(15); Switch(f, me[g_var_xd] == me[g_var_image_xscale] ? kJump2 : kJump3);
            }
            f.Line(17); Fall(f);
        }
    } else if (anim == kJump2 || anim == kJump3 || anim == kFall) {
        f.Line(20); if (!AirAttack(f, anim == kJump2)) LandOn(f, kLand);
    } else if (anim == kFall2 || anim == kAirkick || anim == kAirkick2) {
        f.Line(22); LandOn(f, anim == kAirkick2 ? kStand : kLand);
    } else if (anim == kDiaup) {
        f.Line(24); LandOn(f, kDiaup2);
    } else if (anim == kDiaup2 || anim == kDiaup3) {
        f.Line(26); LandOn(f, kLie);
    } else if (anim == kBorn) {
        f.Line(28); LandOn(f, kStand);
    } else if (anim == kPunch4a || anim == kAirkick3) {
        f.Line(30); Fall(f);
    } else if (anim == kAirkick3a || anim == kAirpunch) {
        f.Line(32); if (Fall(f)) {
            Deact(f);
            Switch(f, kSquat2);
        }
    } else if (anim == kCyclone) {
        f.Line(36); me[g_var_xspd] = me[g_var_xd] != 0 ? me[g_var_xd] * kCycloneSpeed : GameValue(0);
        f.Line(37); if (Fall(f)) {
            f.Line(38); me[g_var_skilling] = 0;
            f.Line(39); Deact(f);
            f.Line(40); Switch(f, kStand);
        }
    }
}

} // namespace

// The ground control: the state's rules, then the move along both lines and
// the depth, unless a rule ended the step.
GAME_EVENT(o_kesh, Other, 12)
{
    f.Line(1); if (!GroundRules(f)) return;
    MoveOnGround(f, 94);
}

// The air control: a thrown Kesh only flies back and up; otherwise the air
// shot, the state's rule, then the move along x.
GAME_EVENT(o_kesh, Other, 13)
{
    if (Hero_CarriedOff(f)) return;
    f.Line(6); f.CallValue(me[g_var_air_blt]);
    f.Line(7); AirRules(f);
    f.Line(42); f.Script(tsl_Script_move_x);
}

// A dying Kesh blinks; a reborn one flashes; the power specials glow on
// their first frame.
GAME_EVENT(o_kesh, Draw, 0)
{
    bool flash = false;
    if (!Hero_DrawBegin(f, flash)) return;
    f.Line(5); const HeroFrameOffset o = Hero_FrameOffset(kKeshFrameOffsets, me[g_var_image_index]);
    f.Line(6); f.Script(tsl_Script_draw_spr, me[g_var_sprite_index], std::round(me[g_var_image_index].Real()),
                        me[g_var_x] + me[g_var_image_xscale] * o.dx, me[g_var_y] + o.dy, me[g_var_image_xscale], me[g_var_image_yscale]);
    f.Line(7); Hero_DrawEnd(f, flash);
    f.Line(8); if (me[g_var_anim_index] != 0) return;
    double gx = 0, gy = 0;
    f.Line(9); if (me[g_var_anim] == kSkill) {
        gx = 3, gy = -18;
    } else if (me[g_var_anim] == kSkill2) {
        gx = 5, gy = -14;
    } else {
        return;
    }
    f.Line(14); Hero_DrawGlow(f, gx, gy, Hero_Single(me[g_var_image_yscale]));
}

#include "game/player/HeroStates.h"
#include "game/Module/GameStrings.h"

#include "game/Module/GameScripts_Code.h"
#include "game/player/HeroActions.h"

#include <vector>

using namespace hero;

namespace {

// Steps of protection after getting up and after rebirth.
constexpr double kGetUpGrace = 60;
constexpr double kRebirthGrace = 180;
// The height a reborn hero falls from.
constexpr double kRebirthY = 48;
// A lost weapon starts this far above the hero.
constexpr double kWeaponLift = 16;
// How far off its depth line and its x an enemy can be grabbed, and where
// the held enemy stands.
constexpr double kGrabDepth = 4;
constexpr double kGrabReach = 8;
constexpr double kHoldDistance = 18;

std::span<const double> Items(std::initializer_list<double> list)
{
    return {list.begin(), list.size()};
}

// The state's entry: its members in the order event, image, time, start,
// update, each optional one only when the row has it.
GameValue Entry(GameFunction& f, const HeroStateRow& row)
{
    auto& me = f.me;
    std::vector<GameMember> members;
    members.push_back({g_var_event, row.event});
    members.push_back({g_var_image, f.Array(Items(row.image))});
    if (row.time.size() > 0)
        members.push_back({g_var_time, f.Array(Items(row.time))});
    if (row.start != nullptr)
        members.push_back({g_var_start, me[*row.start]});
    if (row.update != nullptr)
        members.push_back({g_var_update, me[*row.update]});
    return f.Struct(row.literal, row.literalCode, members);
}

// Whether the hero held an enemy in the state it just left (walking with
// it, for a hero that can, holds too).
bool WasHolding(GameFunction& f)
{
    auto& me = f.me;
    return me[g_var_anim_prev] == kCatch || me[g_var_anim_prev] == kCmove;
}

// A hold interrupted by a hit lets the enemy go (which also ends the
// combo); otherwise only the combo ends.
void ReleaseOrEndCombo(GameFunction& f)
{
    if (WasHolding(f))
        Uncatch(f);
    else
        CleanCombo(f);
}

} // namespace

void Hero_BuildStates(GameFunction& f, std::span<const HeroStateRow> rows)
{
    auto& me = f.me;
    int32_t line = 1;
    for (const HeroStateRow& row : rows) {
        f.Line(++line); f.Script(tsl_Script_anim_add, row.name, Entry(f, row));
        if (row.end != nullptr) {
            f.Line(++line); f.Script(tsl_Script_anim_end, row.name, me[*row.end]);
        }
    }
}

void Hero_StandStart(GameFunction& f, const HeroLife& life)
{
    auto& me = f.me;
    f.Line(2); Deact(f);
    f.Line(3); me[g_var_miss] = 0;
    f.Line(4); me[g_var_mask_index] = life.standMask;
    f.Line(5); me[g_var_xspd] = 0;
    f.Line(6); me[g_var_yspd] = 0;
}

void Hero_LandStart(GameFunction& f, const HeroLife& life)
{
    auto& me = f.me;
    f.Line(9); f.CallValue(me[g_var_stand_start]);
    f.Line(10); Deact(f);
    f.Line(11); Sound(f, life.landSound, 1);
}

void Hero_BackToStand(GameFunction& f)
{
    f.Line(14); Switch(f, kStand);
}

void Hero_JumpStart(GameFunction& f, const HeroLife& life)
{
    auto& me = f.me;
    f.Line(17); Deact(f);
    f.Line(18); me[g_var_xspd] = 0;
    f.Line(19); me[g_var_yspd] = me[g_var_jump_spd];
    f.Line(20); Sound(f, life.jumpSound, 1);
}

void Hero_HurtStart(GameFunction& f)
{
    auto& me = f.me;
    f.Line(23); Deact(f);
    f.Line(24); me[g_var_xspd] = 0;
    f.Line(25); me[g_var_yspd] = 0;
    f.Line(26); ReleaseOrEndCombo(f);
}

// The knock-back speeds were set by the hit; the hero stays untouchable
// until it stands again.
void Hero_DiaupStart(GameFunction& f, const HeroLife& life)
{
    auto& me = f.me;
    f.Line(29); me[g_var_miss] = 1;
    f.Line(30); Deact(f);
    f.Line(31); Sound(f, life.downSound, 3);
    f.Line(32); ReleaseOrEndCombo(f);
    f.Line(33); if (life.droppedWeapon >= 0 && global[g_var_wpn][me[g_var_n]] != 0) {
        f.Line(34); global[g_var_wpn][me[g_var_n]] = 0;
        f.Line(35); const GameValue weapon = f.Script(tsl_Script_create, me[g_var_x], me[g_var_y] - kWeaponLift, life.droppedWeapon);
        f.Line(36); f.CallMember(weapon, g_var_init, me[g_var_by], -GameValue(me[g_var_image_xscale]));
    }
}

// The bounce after the first landing, backwards.
void Hero_Diaup2Start(GameFunction& f)
{
    auto& me = f.me;
    f.Line(40); me[g_var_xspd] = -GameValue(me[g_var_image_xscale]) * 0.6;
    f.Line(41); me[g_var_yspd] = -2;
}

// Thrown by an enemy: upright again, turned round, flying the new way.
void Hero_Diaup3Start(GameFunction& f)
{
    auto& me = f.me;
    f.Line(44); me[g_var_image_yscale] = 1;
    f.Line(45); me[g_var_image_xscale] = -GameValue(me[g_var_image_xscale]);
    f.Line(46); me[g_var_yspd] = -4;
    f.Line(47); me[g_var_xspd] = me[g_var_image_xscale] * 0.7;
}

void Hero_LieStart(GameFunction& f)
{
    auto& me = f.me;
    f.Line(50); me[g_var_xspd] = 0;
    f.Line(51); me[g_var_yspd] = 0;
    f.Line(52); if (global[g_var_hp][me[g_var_n]] == 0) {
        f.Line(53); global[g_var_sp][me[g_var_n]] = 0;
        f.Line(54); Switch(f, kDie);
    }
}

// Getting up always refills the power points.
void Hero_LieUpdate(GameFunction& f, const GameValue& i)
{
    auto& me = f.me;
    f.Line(58); if (i == 0) {
        f.Line(59); global[g_var_mp][me[g_var_n]] = kFullMp;
        f.Line(60); Switch(f, kSquat);
    }
}

void Hero_SquatEnd(GameFunction& f)
{
    auto& me = f.me;
    f.Line(64); me[g_var_miss] = 0;
    f.Line(65); me[g_var_miss_time] = global[g_var_time] + kGetUpGrace;
}

void Hero_Squat2Start(GameFunction& f)
{
    auto& me = f.me;
    f.Line(68); me[g_var_xspd] = 0;
    f.Line(69); me[g_var_yspd] = 0;
}

void Hero_DieUpdate(GameFunction& f, const GameValue& i)
{
    auto& me = f.me;
    f.Line(72); if (i == 0) f.CallValue(me[g_var_reborn]);
}

// The hero starts high above the depth line the director gives and falls
// onto it.
void Hero_BornStart(GameFunction& f)
{
    auto& me = f.me;
    f.Line(75); global[g_var_hp][me[g_var_n]] = kFullHp;
    f.Line(76); global[g_var_mp][me[g_var_n]] = kFullMp;
    f.Line(77); me[g_var_miss] = 0;
    f.Line(78); me[g_var_xspd] = 0;
    f.Line(79); me[g_var_yspd] = 0;
    f.Line(80); me[g_var_image_xscale] = 1;
    f.Line(81); me[g_var_y] = kRebirthY;
    f.Line(82); const GameValue pos = f.CallMember(GameValue(OBJ_o_stage), g_var_get_born_pos, me[g_var_n]);
    f.Line(83); me[g_var_x] = pos[0];
    f.Line(84); me[g_var_by] = pos[1];
    f.Line(85); me[g_var_born_time] = global[g_var_time] + kRebirthGrace;
}

// Held or thrown by an enemy; unlike a hurt, the combo is kept.
void Hero_BekissStart(GameFunction& f)
{
    auto& me = f.me;
    f.Line(88); me[g_var_miss] = 1;
    f.Line(89); Deact(f);
    f.Line(90); me[g_var_xspd] = 0;
    f.Line(91); me[g_var_yspd] = 0;
    f.Line(92); if (WasHolding(f)) Uncatch(f);
}

void Hero_PunchStart(GameFunction& f, int32_t firstLine)
{
    auto& me = f.me;
    f.Line(firstLine); FaceInput(f);
    f.Line(firstLine + 1); me[g_var_xspd] = 0;
    f.Line(firstLine + 2); me[g_var_yspd] = 0;
    f.Line(firstLine + 3); me[g_var_old_combo] = me[g_var_combo];
}

bool Hero_CarriedOff(GameFunction& f)
{
    auto& me = f.me;
    f.Line(1); if (me[g_var_anim] != kBethrow) return false;
    f.Line(2); me[g_var_x] -= 2 * GameValue(me[g_var_image_xscale]);
    f.Line(3); me[g_var_y] -= 1;
    return true;
}

// Only a walking hero grabs, and only an enemy on the ground in front of it
// that can be hit; the first grab of a step ends the walk, so one enemy is
// held.
void Hero_GrabContact(GameFunction& f)
{
    auto& me = f.me;
    f.Line(1); if (Them(f, g_var_miss)) return;
    f.Line(2); if (Them(f, g_var_miss_time) > global[g_var_time]) return;
    f.Line(3); if (!(Them(f, g_var_hp) > 0)) return;
    f.Line(4); if (Them(f, g_var_anim_event) == kAirEvent) return;
    f.Line(5); if (me[g_var_anim] != kWalk) return;
    f.Line(6); if (Math_Abs(me[g_var_by] - Them(f, g_var_by)) > kGrabDepth) return;
    f.Line(7); if (Math_Abs(me[g_var_x] - Them(f, g_var_x)) > kGrabReach) return;
    f.Line(8); if (me[g_var_image_xscale] > 0 ? me[g_var_x] > Them(f, g_var_x) : !(me[g_var_x] > Them(f, g_var_x))) return;
    f.Line(9); me[g_var_catch_tag] = Them(f, g_var_id);
    f.Line(10); Them(f, g_var_tag) = me[g_var_id];
    f.Line(11); Them(f, g_var_by) = me[g_var_y];
    f.Line(12); Them(f, g_var_x) = me[g_var_x] + me[g_var_image_xscale] * kHoldDistance;
    f.Line(13); Them(f, g_var_y) = me[g_var_y];
    f.Line(14); Them(f, g_var_image_xscale) = -GameValue(me[g_var_image_xscale]);
    const GameValue enemy = me[g_var_catch_tag];
    f.Line(15); for (GameWith with(f, enemy); with.Next();) Switch(f, kBecatch);
    f.Line(16); EnemyBar(f, 0);
    f.Line(17); CleanCombo(f);
    f.Line(18); Switch(f, kCatch);
}

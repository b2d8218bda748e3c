/*
 * Holds the steps the rivals' events hand over: opening a hitbox from a row, healing on an alarm,
 * rolling for a counter, choosing how to get up and testing for the jump kick. The functions keep
 * nothing of their own; they work on the instance behind f.me, so rate, ski, miss and tag carry
 * the state from one call to the next. Counter raises rate, and the counter move it starts is what
 * sets rate back to 0.
 */
#include "game/rivals/RivalShared.h"
#include "game/Module/GameStrings.h"

namespace Rival {

using namespace EnemyFighter;

namespace {

constexpr double kRegenerationSteps = 150;
// ah holds the gains for one, two and three live enemies.
constexpr double kRegenerationRows = 3;
constexpr double kRateStep = 1.5;
constexpr double kGraceSteps = 30;
// A hero this near on getting up meets the spin.
constexpr double kSpinReachX = 40;
constexpr double kSpinReachDepth = 2;

} // namespace

void OpenHitbox(GameFunction& f, const HitboxRow& row)
{
    auto& me = f.me;
    const GameValue ap = me[g_var_ap] + row.apBonus;
    const GameValue dis = me[g_var_aydis] + row.disBonus;
    // The ninth argument is passed only for a pow row; otherwise the script gets a list of eight.
    if (row.pow)
        f.Script(tsl_Script_act_hitbox, row.dx, row.dy, row.sprite, ap, row.sfx, row.kind, dis, row.xd, 1);
    else
        f.Script(tsl_Script_act_hitbox, row.dx, row.dy, row.sprite, ap, row.sfx, row.kind, dis, row.xd);
}

void Regenerate(GameFunction& f)
{
    auto& me = f.me;
    // Re-armed before the hp test, so the alarm keeps cycling at full hp and healing can resume
    // after a later wound.
    f.Line(1); me[g_var_alarm][0] = kRegenerationSteps;
    f.Line(2); if (!(me[g_var_hp] > 0 && me[g_var_hp] < me[g_var_maxhp])) return;
    f.Line(3); const GameValue live = f.Call(g_fn_instance_number, OBJ_o_enemy);
    // Beyond three live enemies the table has no row: they take the
    // smallest gain rather than reading before the table.
    f.Line(4); const GameValue row = Math_Max(0, Math_Min(kRegenerationRows - 1, kRegenerationRows - live));
    // One live enemy gives row 2, two give row 1, three or more row 0; the outer minimum stops the
    // sum at maxhp.
    f.Line(5); me[g_var_hp] = Math_Min(me[g_var_maxhp], me[g_var_hp] + me[g_var_ah][row]);
    f.Line(6); f.CallMember(OBJ_o_stage, g_var_update_bar, me[g_var_id]);
}

GameValue Counter(GameFunction& f, const GameArgument& attacker, double cap, const GameString& counter)
{
    auto& me = f.me;
    // Raised before both tests, so a blow taken off the ground still adds to the chance of a later
    // counter.
    f.Line(2); me[g_var_rate] = Math_Min(me[g_var_rate] + kRateStep, cap);
    f.Line(3); if (me[g_var_anim_event] != kGroundEvent) return GameValue(0);
    f.Line(4); if (!(Random(f, 100) < me[g_var_rate])) return GameValue(0);
    f.Line(5); me[g_var_tag] = attacker;
    f.Line(6); f.CallValue(me[g_var_player_dir]);
    f.Line(7); f.Script(tsl_Script_anim_switch, counter);
    return GameValue(2);
}

void GetUpSpinning(GameFunction& f)
{
    auto& me = f.me;
    f.Line(1); me[g_var_ski] = 1;
    f.Line(2); me[g_var_miss] = 0;
    f.Line(3); me[g_var_miss_time] = global[g_var_time] + kGraceSteps;
    // A target already held is kept; the test is repeated below because the search may find none.
    f.Line(4); if (!me[g_var_tag]) f.CallValue(me[g_var_find_tag]);
    f.Line(5); if (me[g_var_tag]) {
        f.Line(6); if (me[g_var_ax] <= kSpinReachX && me[g_var_ay] <= me[g_var_aydis] + kSpinReachDepth)
            f.Script(tsl_Script_anim_switch, kCyclone);
        else
            f.CallValue(me[g_var_walk]);
    } else {
        f.Line(8); f.Script(tsl_Script_anim_switch, kStand);
    }
}

bool Kicked(GameFunction& f)
{
    return f.me[g_var_anim] == kAirkick;
}

} // namespace Rival

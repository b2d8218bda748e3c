/*
 * Turns the animation name in anim into one ground decision, most of them handed to the shared
 * fighter routines. Walking adds two moves of its own: a jump from just outside punching reach,
 * and a back step that ends in a dash. The true that the jump sends back through Walk tells the
 * caller to end the step there.
 */
#include "game/enemies/Enemy07Fighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace Enemy07Fighter {

namespace {

// The jump attack is armed for targets this far beyond atk_dis on x.
constexpr double kJumpNear = 8;
constexpr double kJumpFar = 24;
// The dash loses this share of its speed every step.
constexpr double kDashDrag = 0.08;
// The frame position of the dash in "punch2".
constexpr double kDashFrame = 2;

bool JumpAttack(GameFunction& f)
{
    auto& me = f.me;
    // With atk_dis 30 the jump needs ax from 38 to 54, both ends included, and ay within aydis.
    f.Line(20); if (!me[g_var_ski] || me[g_var_ax] < me[g_var_atk_dis] + kJumpNear || me[g_var_ax] > me[g_var_atk_dis] + kJumpFar || me[g_var_ay] > me[g_var_aydis]) return false;
    f.Line(21); f.Script(tsl_Script_anim_switch, kJump);
    return true;
}

void Dash(GameFunction& f)
{
    auto& me = f.me;
    // Other frames keep their speeds; on this one a spd of 5 becomes 4.6, then 4.232.
    f.Line(60); if (me[g_var_anim_index] != kDashFrame) return;
    f.Line(61); me[g_var_spd] = f.Call(g_fn_lerp, me[g_var_spd], 0, kDashDrag);
    f.Line(62); me[g_var_xspd] = f.Call(g_fn_lengthdir_x, me[g_var_spd], me[g_var_dir]);
    f.Line(63); me[g_var_yspd] = f.Call(g_fn_lengthdir_y, me[g_var_spd], me[g_var_dir]);
}

} // namespace

bool Decide(GameFunction& f, const GameString& attack)
{
    auto& me = f.me;
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) WaitInView(f);
    else if (anim == kCome) ComeIn(f);
    else if (anim == kStand) Stand(f, attack);
    else if (anim == kWalk) return Walk(f, JumpAttack, StandOrBackOff);
    else if (anim == kWalk2) Walk2(f);
    else if (anim == kBack) {
        f.Line(50); if (StateTimeUp(f)) f.Script(tsl_Script_anim_switch, kPunch2);
    } else if (anim == kPunch2) Dash(f);
    return false;
}

FrameOffset OffsetOf(double frame)
{
    if (frame == 2 || frame == 3) return {-12, 1};
    if (frame == 4) return {-1, 0};
    if (frame == 11) return {3, 0};
    if (frame == 14) return {0, 1};
    return {};
}

} // namespace Enemy07Fighter

// Events of o_enemy02d and the methods they declare: "Gravok", the tougher
// guarding fighter of family 02. Besides the family's guard, punch and
// ambush it leaps at a hero with a kick, once after it comes on and once
// more after each time it gets up from the floor.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

// The kick is taken against a hero this far away on x.
constexpr double kKickNear = 56;
constexpr double kKickFar = 64;
constexpr double kGuardFade = 0.16;

// In kicking distance and on the hero's depth line, with the kick ready.
bool Kick(GameFunction& f)
{
    auto& me = f.me;
    f.Line(50); if (!me[g_var_ski] || me[g_var_ax] < kKickNear || me[g_var_ax] > kKickFar || me[g_var_ay] > me[g_var_aydis]) return false;
    f.Line(51); f.Script(tsl_Script_anim_switch, kAirkick);
    return true;
}

} // namespace

GAME_EVENT(o_enemy02d, Create, 0)
{
    CreateFighter(f, kGravok, {.name = 2, .hp = {4, 90}, .walk = {7, 0.95, 0.75}, .numbers = {{3, g_var_head, 5}, {5, g_var_ap, 15}, {6, g_var_guard_rate, 20}, {11, g_var_ski, 1}}});
}

GAME_METHOD(lie_update, o_enemy02d, Other, 10)
{
    f.Line(3); me[g_var_ski] = 1;
    f.Line(4); f.Script(tsl_Script_anim_switch, kSquat);
    return f.Return();
}

GAME_METHOD(airkick_start, o_enemy02d, Other, 10)
{
    f.Line(7); me[g_var_xspd] = me[g_var_image_xscale] * 1.5;
    f.Line(8); me[g_var_yspd] = -4.2;
    f.Line(9); me[g_var_ski] = 0;
    return f.Return();
}

// The kick strikes from its second frame until the landing.
GAME_METHOD(airkick_update, o_enemy02d, Other, 10)
{
    const GameArgument i = f.Arg(0);
    f.Line(12); if (i == 1) f.Script(tsl_Script_act_hitbox, 13, -15, 92, me[g_var_ap] + 2, 20, 1, me[g_var_aydis], 1);
    return f.Return();
}

GAME_EVENT(o_enemy02d, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kAirkick, f.Struct(g_var____struct___206, CODE_Script____struct___206_tsl_Object_o_enemy02d_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(13, 14)}, {g_var_time, f.Array(12, 100)}, {g_var_start, me[g_var_airkick_start]}, {g_var_update, me[g_var_airkick_update]}}));
}

GAME_EVENT(o_enemy02d, Other, 12)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) WaitInView(f);
    else if (anim == kWait2) WaitRevealed(f);
    else if (anim == kWait3) { if (WaitAmbush(f)) return; }
    else if (anim == kStand) Stand(f, kPunch);
    else if (anim == kWalk) { if (Walk(f, Kick)) return; }
    else if (anim == kWalk2) { if (Walk2(f, Kick)) return; }
    else if (anim == kGuard) { f.Line(40); me[g_var_xspd] = f.Call(g_fn_lerp, me[g_var_xspd], 0, kGuardFade); }
    Move(f);
}

// The kick lands in "stand" without its hitbox; the rest as the family.
GAME_EVENT(o_enemy02d, Other, 13)
{
    f.Line(1); if (Land(f, kAirkick, kStand, true)) return;
    f.Line(8); f.Call(g_fn_event_inherited);
}

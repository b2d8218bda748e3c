// Events of o_enemy01d and the methods they declare: "Pim", the dodging
// member of family 01. While its dodge is ready a blow may miss it, and it
// dashes through the attacker untouchable; each blow that lands makes the
// next dodge likelier. Getting up from the floor readies the dodge again.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

// The chance of a dodge in percent where it starts.
constexpr double kRateStart = 20;
// The dash starts this fast and keeps this share of its speed each step.
constexpr double kDashSpeed = 7;
constexpr double kDashFade = 0.1;

} // namespace

GAME_EVENT(o_enemy01d, Create, 0)
{
    CreateFighter(f, kPim, {.name = 3, .hp = {2, 50}, .walk = {6, 1.3, 1.1}, .numbers = {{4, g_var_ap, 6}, {5, g_var_stand_tm, 18}, {10, g_var_ski, 1}, {11, g_var_rate, kRateStart}}});
    f.Line(12); me[g_var_defend_action] = f.Method(CODE_Script_defend_action_tsl_Object_o_enemy01d_Create_0);
}

// Getting up readies a spent dodge at its first chance.
GAME_METHOD(lie_update, o_enemy01d, Other, 10)
{
    f.Line(3); if (me[g_var_ski] == 0) {
        f.Line(4); me[g_var_ski] = 1;
        f.Line(5); me[g_var_rate] = kRateStart;
    }
    f.Line(7); f.Script(tsl_Script_anim_switch, kSquat);
    return f.Return();
}

GAME_METHOD(dodge_start, o_enemy01d, Other, 10)
{
    f.Line(10); me[g_var_miss] = 1;
    f.Line(11); me[g_var_ski] = 0;
    f.Line(12); me[g_var_xspd] = me[g_var_image_xscale] * kDashSpeed;
    f.Line(13); me[g_var_yspd] = 0;
    f.Line(14); f.Script(tsl_Script_deact_hitbox);
    return f.Return();
}

GAME_METHOD(dodge_update, o_enemy01d, Other, 10)
{
    f.Line(17); me[g_var_miss] = 0;
    f.Line(18); f.Script(tsl_Script_anim_switch, kWalk);
    return f.Return();
}

GAME_EVENT(o_enemy01d, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kDodge, f.Struct(g_var____struct___39, CODE_Script____struct___39_tsl_Object_o_enemy01d_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(7)}, {g_var_time, f.Array(20)}, {g_var_start, me[g_var_dodge_start]}, {g_var_update, me[g_var_dodge_update]}}));
}

// The dash fades; every other state decides as the family does.
GAME_EVENT(o_enemy01d, Other, 12)
{
    f.Line(1); if (me[g_var_anim] != kDodge) {
        f.Call(g_fn_event_inherited);
        return;
    }
    f.Line(2); me[g_var_xspd] = f.Call(g_fn_lerp, me[g_var_xspd], 0, kDashFade);
    Move(f);
}

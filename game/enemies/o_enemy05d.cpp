// Events of o_enemy05d and the methods they declare: "Brannoc", the dodging
// member of family 05. It fights as the family's fighter does; while its
// dodge is ready a blow on the ground may miss it, and it slides away from
// the attacker untouchable. Each blow that lands meanwhile makes the dodge
// likelier; getting up from the floor readies a spent dodge again.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

namespace {

// The chance of a dodge in percent where it starts.
constexpr double kRateStart = 25;
// The slide starts this fast and loses this share of its speed each step.
constexpr double kSlideSpeed = 7;
constexpr double kSlideFade = 0.1;

} // namespace

GAME_EVENT(o_enemy05d, Create, 0)
{
    CreateFighter(f, kBrannoc, {.name = 3, .hp = {2, 90}, .walk = {6, 1.4, 1.2}, .numbers = {{4, g_var_head, 15}, {5, g_var_stand_tm, 13}, {10, g_var_ap, 11}, {11, g_var_dge, 1}, {12, g_var_rate, kRateStart}}});
    f.Line(13); me[g_var_defend_action] = f.Method(CODE_Script_defend_action_tsl_Object_o_enemy05d_Create_0);
}

// Getting up gives the weapon back and readies a spent dodge at its first
// chance; an unspent dodge keeps the chance it has grown to.
GAME_METHOD(lie_update, o_enemy05d, Other, 10)
{
    f.Line(3); me[g_var_wpn] = 1;
    f.Line(4); if (me[g_var_dge] == 0) {
        f.Line(5); me[g_var_dge] = 1;
        f.Line(6); me[g_var_rate] = kRateStart;
    }
    f.Line(8); f.Script(tsl_Script_anim_switch, kSquat);
    return f.Return();
}

// The slide goes away from the attacker the enemy has just turned to.
GAME_METHOD(dodge_start, o_enemy05d, Other, 10)
{
    f.Line(11); me[g_var_dge] = 0;
    f.Line(12); me[g_var_miss] = 1;
    f.Line(13); me[g_var_ski] = 1;
    f.Line(14); f.Script(tsl_Script_deact_hitbox);
    f.Line(15); me[g_var_yspd] = 0;
    f.Line(16); me[g_var_xspd] = -me[g_var_image_xscale] * kSlideSpeed;
    return f.Return();
}

// Without a target the walk stands at once, and "stand" makes it hittable.
GAME_METHOD(dodge_update, o_enemy05d, Other, 10)
{
    f.Line(19); if (me[g_var_tag]) {
        f.Line(20); me[g_var_miss] = 0;
        f.Line(21); f.CallValue(me[g_var_walk]);
    } else {
        f.Line(23); f.Script(tsl_Script_anim_switch, kWalk);
    }
    return f.Return();
}

GAME_EVENT(o_enemy05d, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kDodge, f.Struct(g_var____struct___55, CODE_Script____struct___55_tsl_Object_o_enemy05d_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(5)}, {g_var_time, f.Array(18)}, {g_var_start, me[g_var_dodge_start]}, {g_var_update, me[g_var_dodge_update]}}));
}

// The slide fades before the family's ground step moves it; the family has
// no decision of its own for "dodge", so that step only moves it.
GAME_EVENT(o_enemy05d, Other, 12)
{
    f.Line(1); if (me[g_var_anim] == kDodge) me[g_var_xspd] = f.Call(g_fn_lerp, me[g_var_xspd], 0, kSlideFade);
    f.Line(2); f.Call(g_fn_event_inherited);
}

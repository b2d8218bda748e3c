// Events of o_enemy00d and the methods they declare: "Kadrel", the family
// 00 fighter that attacks with a double punch.
#include "game/enemies/EnemyFighter.h"
#include "game/Module/GameStrings.h"

using namespace EnemyFighter;

GAME_EVENT(o_enemy00d, Create, 0)
{
    CreateFighter(f, kKadrel, {.name = 2, .hp = {3, 56}, .walk = {5, 0.9, 0.7}, .numbers = {{4, g_var_stand_tm, 25}}});
}

GAME_EVENT(o_enemy00d, Other, 11)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_anim_add, kPunch2, f.Struct(g_var____struct___54, CODE_Script____struct___54_tsl_Object_o_enemy00d_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(12, 13, 12, 13, 12)}, {g_var_time, f.Array(8, 16, 22, 30, 36)}, {g_var_start, me[g_var_punch_start]}, {g_var_update, me[g_var_punch2_update]}}));
}

// The family's decisions with the double punch in place of the single one.
GAME_EVENT(o_enemy00d, Other, 12)
{
    f.Line(1); const GameValue anim = me[g_var_anim];
    if (anim == kWait) WaitInView(f);
    else if (anim == kWait2) { if (WakeNear(f)) f.Script(tsl_Script_anim_switch, kStand); }
    else if (anim == kWait3) WaitRaised(f, kStand);
    else if (anim == kStand) Stand(f, kPunch2);
    else if (anim == kWalk) Walk(f);
    else if (anim == kWalk2) Walk2(f);
    Move(f);
}

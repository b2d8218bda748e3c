// Events of o_blt_e04a: a harmless falling shot that turns into the ground
// blast o_blt_e05 (object 119, 20 points of damage) on its depth line.
#include "game/combat/CombatShared.h"

namespace {
constexpr int32_t kBlast = 119;
constexpr double kBlastDamage = 20;
} // namespace

GAME_EVENT(o_blt_e04a, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    Combat_Launch(f, {.imageSpeed = {4, 0.3}, .numbers = {{2, g_var_spd, 6}, {3, g_var_ap, 0}}});
}

GAME_EVENT(o_blt_e04a, Step, 0)
{
    f.Line(1); if (me[g_var_y] + me[g_var_spd] < me[g_var_by]) {
        f.Line(2); me[g_var_y] += me[g_var_spd];
    } else {
        f.Line(4); f.Call(g_fn_instance_destroy);
        f.Line(5); f.Script(tsl_Script_create_bullet, me[g_var_x], me[g_var_by], kBlast, kBlastDamage);
    }
}

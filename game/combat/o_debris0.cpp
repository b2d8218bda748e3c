// Events of o_debris0 (and its child o_debris1): a piece of a knocked-out
// enemy projectile. Its knocker gives it by, xspd and depth; it drifts by
// xspd and fades out over 20 steps.
#include "game/combat/CombatShared.h"

namespace {
constexpr double kFadePerStep = 0.05;
} // namespace

GAME_EVENT(o_debris0, Create, 0)
{
    f.Line(1); me[g_var_xspd] = 0;
    f.Line(2); me[g_var_image_speed] = 0;
}

GAME_EVENT(o_debris0, Step, 0)
{
    f.Line(1); me[g_var_x] += me[g_var_xspd];
    f.Line(2); me[g_var_image_alpha] -= kFadePerStep;
    f.Line(3); if (me[g_var_image_alpha] <= 0) f.Call(g_fn_instance_destroy);
}

// Events of o_eft02, the hit spark: shaken up to 2 pixels either way, it
// plays its animation once.
#include "game/combat/CombatShared.h"

void tsl_Object_o_eft02_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_eft02_Create_0, self, other);
    auto& me = f.me;
    f.Line(1); me[g_var_x] += f.Call(g_fn_random_range, -2, 2);
    f.Line(2); me[g_var_y] += f.Call(g_fn_random_range, -2, 2);
    f.Line(3); me[g_var_image_speed] = 0.2;
}

void tsl_Object_o_eft02_Other_7(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_eft02_Other_7, self, other);
    f.Line(1); f.Call(g_fn_instance_destroy);
}

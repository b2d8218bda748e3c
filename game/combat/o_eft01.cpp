// Events of o_eft01: a burst that plays its animation once.
#include "game/combat/CombatShared.h"

void tsl_Object_o_eft01_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_eft01_Create_0, self, other);
    f.Line(1); f.me[g_var_image_speed] = 0.3;
}

void tsl_Object_o_eft01_Other_7(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_eft01_Other_7, self, other);
    f.Line(1); f.Call(g_fn_instance_destroy);
}

// Events of o_item06a: the drop that becomes the pickup of 20 points of health.
#include "game/combat/CombatShared.h"

void tsl_Object_o_item06a_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_item06a_Create_0, self, other);
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.me[g_var_item] = 120;
}

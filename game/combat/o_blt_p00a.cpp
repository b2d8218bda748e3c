// Events of o_blt_p00a: the fireball with reaction class 1.
#include "game/combat/CombatShared.h"

void tsl_Object_o_blt_p00a_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_blt_p00a_Create_0, self, other);
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.me[g_var_kind] = 1;
}

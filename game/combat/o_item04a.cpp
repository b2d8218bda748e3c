// Events of o_item04a: what a dying enemy drops. It pops up, falls onto the
// enemy's depth line and becomes the pickup in item where it lands. Its
// children change only item.
#include "game/combat/CombatShared.h"

void tsl_Object_o_item04a_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_item04a_Create_0, self, other);
    auto& me = f.me;
    f.Line(1); me[g_var_xspd] = 0;
    f.Line(2); me[g_var_yspd] = -2;
    f.Line(3); me[g_var_grav] = 0.2;
    f.Line(4); me[g_var_item] = 127;
}

void tsl_Object_o_item04a_Step_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_item04a_Step_0, self, other);
    auto& me = f.me;
    f.Line(1); me[g_var_x] += me[g_var_xspd];
    f.Line(2); if (Combat_Fall(f)) {
        f.Line(3); f.Script(tsl_Script_create, me[g_var_x], me[g_var_y], me[g_var_item]);
        f.Line(4); f.Call(g_fn_instance_destroy);
    }
}

// Events of o_item04: the pickup of 60 points of health.
#include "game/combat/Pickup.h"

void tsl_Object_o_item04_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_item04_Create_0, self, other);
    Pickup_Create(f, CODE_Script_get_tsl_Object_o_item04_Create_0);
}

RValue* tsl_Script_get_tsl_Object_o_item04_Create_0(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFunction f(CODE_Script_get_tsl_Object_o_item04_Create_0, self, other, result, argc, argv);
    Pickup_Get(f, kHealthPickup(60));
    return f.Return();
}

// Events of o_item08: the pickup of two lives.
#include "game/combat/Pickup.h"

void tsl_Object_o_item08_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_item08_Create_0, self, other);
    Pickup_Create(f, CODE_Script_get_tsl_Object_o_item08_Create_0);
}

RValue* tsl_Script_get_tsl_Object_o_item08_Create_0(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFunction f(CODE_Script_get_tsl_Object_o_item08_Create_0, self, other, result, argc, argv);
    Pickup_Get(f, kLifePickup(2));
    return f.Return();
}

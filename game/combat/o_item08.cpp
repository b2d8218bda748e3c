// Events of o_item08 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_item08_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_get_tsl_Object_o_item08_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}


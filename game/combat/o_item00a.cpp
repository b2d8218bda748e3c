// Events of o_item00a and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_item00a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_init_tsl_Object_o_item00a_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_item00a_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_item00a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_item00a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


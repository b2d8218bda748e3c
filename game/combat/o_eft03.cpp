// Events of o_eft03 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_eft03_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_eft03_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_eft03_Step_0(ZqObjectBase*, ZqObjectBase*) {}


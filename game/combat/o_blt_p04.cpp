// Events of o_blt_p04 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_blt_p04_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p04_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p04_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p04_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p04_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


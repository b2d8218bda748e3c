// Events of o_blt_p03 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_blt_p03_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p03_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p03_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p03_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p03_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


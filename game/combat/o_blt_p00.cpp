// Events of o_blt_p00 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_blt_p00_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p00_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p00_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p00_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p00_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p00_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


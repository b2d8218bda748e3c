// Events of o_bagwork0 and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_bagwork0_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bagwork0_Alarm_1(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bagwork0_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bagwork0_Other_11(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bagwork0_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bagwork0_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bagwork0_Other_14(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bagwork0_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_stage3c and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_stage3c_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage3c_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage3c_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage3c_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage3c_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


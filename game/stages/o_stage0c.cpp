// Events of o_stage0c and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_stage0c_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage0c_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage0c_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage0c_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage0c_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


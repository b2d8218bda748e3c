// Events of o_stage2c and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_stage2c_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage2c_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage2c_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage2c_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


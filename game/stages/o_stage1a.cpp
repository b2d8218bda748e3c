// Events of o_stage1a and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_stage1a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1a_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1a_Other_10(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_stage3a and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_stage3a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage3a_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage3a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage3a_Other_10(ZqObjectBase*, ZqObjectBase*) {}


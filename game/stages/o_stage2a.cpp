// Events of o_stage2a and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_stage2a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage2a_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage2a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage2a_Other_10(ZqObjectBase*, ZqObjectBase*) {}


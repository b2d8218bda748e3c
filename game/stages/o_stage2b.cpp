// Events of o_stage2b and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_stage2b_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage2b_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage2b_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage2b_Other_10(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_stage0b and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_stage0b_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage0b_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage0b_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage0b_Other_10(ZqObjectBase*, ZqObjectBase*) {}


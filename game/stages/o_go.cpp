// Events of o_go and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_go_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_go_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_go_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


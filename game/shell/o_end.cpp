// Events of o_end and the methods they declare.
#include "game/shell/Shell_Code.h"

void tsl_Object_o_end_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_end_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_end_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


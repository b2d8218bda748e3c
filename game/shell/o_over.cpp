// Events of o_over and the methods they declare.
#include "game/shell/Shell_Code.h"

void tsl_Object_o_over_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_over_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_over_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


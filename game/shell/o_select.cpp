// Events of o_select and the methods they declare.
#include "game/shell/Shell_Code.h"

void tsl_Object_o_select_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_select_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_select_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


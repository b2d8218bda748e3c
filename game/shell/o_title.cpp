// Events of o_title and the methods they declare.
#include "game/shell/Shell_Code.h"

void tsl_Object_o_title_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_title_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_title_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


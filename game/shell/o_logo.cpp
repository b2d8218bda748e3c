// Events of o_logo and the methods they declare.
#include "game/shell/Shell_Code.h"

void tsl_Object_o_logo_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_logo_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_logo_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


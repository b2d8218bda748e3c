// Events of o_input and the methods they declare.
#include "game/shell/Shell_Code.h"

void tsl_Object_o_input_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_input_Step_1(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_input_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_input_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


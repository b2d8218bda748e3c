// Events of o_cutscene and the methods they declare.
#include "game/shell/Shell_Code.h"

void tsl_Object_o_cutscene_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_cutscene_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_cutscene_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


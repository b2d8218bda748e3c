// Events of o_enemy04b and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy04b_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy04b_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


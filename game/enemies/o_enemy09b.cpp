// Events of o_enemy09b and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy09b_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy09b_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


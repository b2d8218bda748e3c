// Events of o_enemy04c and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy04c_Create_0(ZqObjectBase*, ZqObjectBase*) {}


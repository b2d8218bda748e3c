// Events of o_enemy05c and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy05c_Create_0(ZqObjectBase*, ZqObjectBase*) {}


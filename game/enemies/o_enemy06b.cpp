// Events of o_enemy06b and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy06b_Create_0(ZqObjectBase*, ZqObjectBase*) {}


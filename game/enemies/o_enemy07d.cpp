// Events of o_enemy07d and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy07d_Create_0(ZqObjectBase*, ZqObjectBase*) {}


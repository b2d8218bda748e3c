// Events of o_enemy07e and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy07e_Create_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_enemy00e and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy00e_Create_0(ZqObjectBase*, ZqObjectBase*) {}


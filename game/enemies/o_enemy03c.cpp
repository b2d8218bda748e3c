// Events of o_enemy03c and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy03c_Create_0(ZqObjectBase*, ZqObjectBase*) {}


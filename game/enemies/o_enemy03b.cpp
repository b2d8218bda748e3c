// Events of o_enemy03b and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy03b_Create_0(ZqObjectBase*, ZqObjectBase*) {}


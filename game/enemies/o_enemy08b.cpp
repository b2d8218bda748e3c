// Events of o_enemy08b and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy08b_Create_0(ZqObjectBase*, ZqObjectBase*) {}


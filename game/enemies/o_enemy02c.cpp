// Events of o_enemy02c and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy02c_Create_0(ZqObjectBase*, ZqObjectBase*) {}


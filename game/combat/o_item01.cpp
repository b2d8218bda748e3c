// Events of o_item01 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_item01_Create_0(ZqObjectBase*, ZqObjectBase*) {}


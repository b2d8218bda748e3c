// Events of o_item06a and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_item06a_Create_0(ZqObjectBase*, ZqObjectBase*) {}


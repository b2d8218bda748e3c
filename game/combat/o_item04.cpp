// Events of o_item04 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_item04_Create_0(ZqObjectBase*, ZqObjectBase*) {}


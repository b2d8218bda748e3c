// Events of o_item05 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_item05_Create_0(ZqObjectBase*, ZqObjectBase*) {}


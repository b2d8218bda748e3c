// Events of o_item02 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_item02_Create_0(ZqObjectBase*, ZqObjectBase*) {}


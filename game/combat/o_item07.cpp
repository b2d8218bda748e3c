// Events of o_item07 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_item07_Create_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_item03 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_item03_Create_0(ZqObjectBase*, ZqObjectBase*) {}


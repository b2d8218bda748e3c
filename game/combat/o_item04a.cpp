// Events of o_item04a and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_item04a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_item04a_Step_0(ZqObjectBase*, ZqObjectBase*) {}


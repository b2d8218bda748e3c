// Events of o_blt_p01 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_blt_p01_Create_0(ZqObjectBase*, ZqObjectBase*) {}


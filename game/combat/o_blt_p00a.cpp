// Events of o_blt_p00a and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_blt_p00a_Create_0(ZqObjectBase*, ZqObjectBase*) {}


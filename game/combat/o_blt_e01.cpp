// Events of o_blt_e01 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_blt_e01_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_e01_Step_0(ZqObjectBase*, ZqObjectBase*) {}


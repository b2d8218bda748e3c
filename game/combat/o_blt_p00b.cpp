// Events of o_blt_p00b and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_blt_p00b_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p00b_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p00b_Other_10(ZqObjectBase*, ZqObjectBase*) {}


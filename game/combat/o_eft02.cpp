// Events of o_eft02 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_eft02_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_eft02_Other_7(ZqObjectBase*, ZqObjectBase*) {}


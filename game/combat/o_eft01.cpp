// Events of o_eft01 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_eft01_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_eft01_Other_7(ZqObjectBase*, ZqObjectBase*) {}


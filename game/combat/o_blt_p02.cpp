// Events of o_blt_p02 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_blt_p02_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p02_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p02_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p02_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


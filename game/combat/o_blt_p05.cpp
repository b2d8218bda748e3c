// Events of o_blt_p05 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_blt_p05_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p05_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p05_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_p05_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_bullet_p and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_bullet_p_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bullet_p_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bullet_p_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


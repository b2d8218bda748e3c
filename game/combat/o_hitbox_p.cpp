// Events of o_hitbox_p and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_hitbox_p_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_hitbox_p_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


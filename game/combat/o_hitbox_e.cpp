// Events of o_hitbox_e and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_hitbox_e_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_hitbox_e_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


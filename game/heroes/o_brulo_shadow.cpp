// Events of o_brulo_shadow and the methods they declare.
#include "game/heroes/Heroes_Code.h"

void tsl_Object_o_brulo_shadow_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_brulo_shadow_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_brulo_shadow_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


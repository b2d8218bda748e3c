// Events of o_enemy07_shadow and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy07_shadow_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07_shadow_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07_shadow_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07_shadow_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


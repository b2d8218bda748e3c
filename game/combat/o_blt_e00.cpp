// Events of o_blt_e00 and the methods they declare.
#include "game/combat/Combat_Code.h"

void tsl_Object_o_blt_e00_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_e00_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_e00_Collision_o_bullet_p(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_e00_Collision_o_hitbox_p(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_e00_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_e00_Other_11(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_e00_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_blt_e00_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


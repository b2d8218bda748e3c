// Events of o_bullet_e and the methods they declare.
#include "game/combat/Combat_Code.h"

// Both instance parameters stay unnamed because the body does nothing: running this handler leaves
// both instances unchanged, and the same holds down to the CleanUp handler.
void tsl_Object_o_bullet_e_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bullet_e_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bullet_e_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bullet_e_Other_7(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bullet_e_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bullet_e_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_bullet_e_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_view and the methods they declare.
#include "game/Module/GameScripts_Code.h"

void tsl_Object_o_view_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_view_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_view_Alarm_1(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_view_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_view_Other_4(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_view_Draw_64(ZqObjectBase*, ZqObjectBase*) {}


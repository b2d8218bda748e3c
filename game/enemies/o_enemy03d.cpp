// Events of o_enemy03d and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy03d_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy03d_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_rush_start_tsl_Object_o_enemy03d_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_rush_update_tsl_Object_o_enemy03d_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy03d_Other_11(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy03d_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy03d_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy03d_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_stage1b and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_stage1b_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_come_tsl_Object_o_stage1b_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_random_y_tsl_Object_o_stage1b_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_is_enemy_enough_tsl_Object_o_stage1b_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_stage1b_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1b_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1b_Step_2(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1b_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1b_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


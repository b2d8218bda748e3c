// Events of o_stage and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_stage_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_set_quake_tsl_Object_o_stage_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_set_e_bar_tsl_Object_o_stage_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_update_bar_tsl_Object_o_stage_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_stage_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage_Alarm_11(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage_Step_2(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage_Other_15(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage_Draw_64(ZqObjectBase*, ZqObjectBase*) {}


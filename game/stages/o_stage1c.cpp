// Events of o_stage1c and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_stage1c_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_bgm_play_tsl_Object_o_stage1c_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_bgm_stop_tsl_Object_o_stage1c_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_stage1c_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1c_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1c_Step_2(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1c_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1c_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


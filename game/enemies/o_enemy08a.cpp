// Events of o_enemy08a and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy08a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy08a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy08a_Collision_o_player(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_lie_update_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_come_start_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk_start_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_back_start_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_run_start_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_start_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_update_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2_start_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2_update_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch3_start_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch3_update_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_stand2_start_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_kiss_start_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_kiss_update_tsl_Object_o_enemy08a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy08a_Other_11(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy08a_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy08a_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy08a_Other_14(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy08a_Other_15(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy08a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_enemy07c and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy07c_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_walk_tsl_Object_o_enemy07c_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_defend_action_tsl_Object_o_enemy07c_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy07c_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07c_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_lie_update_tsl_Object_o_enemy07c_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_hide_start_tsl_Object_o_enemy07c_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_hide_update_tsl_Object_o_enemy07c_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch3_update_tsl_Object_o_enemy07c_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_run_start_tsl_Object_o_enemy07c_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_run_update_tsl_Object_o_enemy07c_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_runa_start_tsl_Object_o_enemy07c_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy07c_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___280_tsl_Object_o_enemy07c_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___280_tsl_Object_o_enemy07c_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___281_tsl_Object_o_enemy07c_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___281_tsl_Object_o_enemy07c_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___282_tsl_Object_o_enemy07c_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___282_tsl_Object_o_enemy07c_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___283_tsl_Object_o_enemy07c_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___283_tsl_Object_o_enemy07c_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy07c_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07c_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07c_Other_14(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07c_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07c_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


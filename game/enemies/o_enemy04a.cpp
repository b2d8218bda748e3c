// Events of o_enemy04a and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy04a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_walk_tsl_Object_o_enemy04a_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_defend_action_tsl_Object_o_enemy04a_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy04a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_punch_update_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_lie_update_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat_update_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_come_start_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk_start_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk2_start_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_back_start_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_start_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat2_start_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat2_update_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick_start_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2_start_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_down_start_tsl_Object_o_enemy04a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy04a_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___270_tsl_Object_o_enemy04a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___270_tsl_Object_o_enemy04a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___271_tsl_Object_o_enemy04a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___271_tsl_Object_o_enemy04a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___272_tsl_Object_o_enemy04a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___272_tsl_Object_o_enemy04a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___273_tsl_Object_o_enemy04a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___273_tsl_Object_o_enemy04a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___274_tsl_Object_o_enemy04a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___274_tsl_Object_o_enemy04a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___275_tsl_Object_o_enemy04a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___275_tsl_Object_o_enemy04a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___276_tsl_Object_o_enemy04a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___276_tsl_Object_o_enemy04a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___277_tsl_Object_o_enemy04a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___277_tsl_Object_o_enemy04a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___278_tsl_Object_o_enemy04a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___278_tsl_Object_o_enemy04a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___279_tsl_Object_o_enemy04a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___279_tsl_Object_o_enemy04a_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy04a_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy04a_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy04a_Other_14(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy04a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy04a_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


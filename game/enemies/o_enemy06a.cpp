// Events of o_enemy06a and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy06a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_walk_tsl_Object_o_enemy06a_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy06a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy06a_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_walk_start_tsl_Object_o_enemy06a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk2_start_tsl_Object_o_enemy06a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_start_tsl_Object_o_enemy06a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_update_tsl_Object_o_enemy06a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat2_update_tsl_Object_o_enemy06a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick_start_tsl_Object_o_enemy06a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick_update_tsl_Object_o_enemy06a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_down_start_tsl_Object_o_enemy06a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy06a_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___66_tsl_Object_o_enemy06a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___66_tsl_Object_o_enemy06a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___67_tsl_Object_o_enemy06a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___67_tsl_Object_o_enemy06a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___68_tsl_Object_o_enemy06a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___68_tsl_Object_o_enemy06a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___69_tsl_Object_o_enemy06a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___69_tsl_Object_o_enemy06a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___70_tsl_Object_o_enemy06a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___70_tsl_Object_o_enemy06a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___71_tsl_Object_o_enemy06a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___71_tsl_Object_o_enemy06a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___72_tsl_Object_o_enemy06a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___72_tsl_Object_o_enemy06a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___73_tsl_Object_o_enemy06a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___73_tsl_Object_o_enemy06a_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy06a_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy06a_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy06a_Other_14(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy06a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy06a_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


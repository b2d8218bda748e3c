// Events of o_enemy07a and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy07a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_walk_tsl_Object_o_enemy07a_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy07a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_come_start_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat_update_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk_start_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk2_start_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_back_start_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_start_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_update_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2_start_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2_update_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_down_start_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_jump_start_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airpunch_start_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_land_update_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_hurt_start_tsl_Object_o_enemy07a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy07a_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___56_tsl_Object_o_enemy07a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___56_tsl_Object_o_enemy07a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___57_tsl_Object_o_enemy07a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___57_tsl_Object_o_enemy07a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___58_tsl_Object_o_enemy07a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___58_tsl_Object_o_enemy07a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___59_tsl_Object_o_enemy07a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___59_tsl_Object_o_enemy07a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___60_tsl_Object_o_enemy07a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___60_tsl_Object_o_enemy07a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___61_tsl_Object_o_enemy07a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___61_tsl_Object_o_enemy07a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___62_tsl_Object_o_enemy07a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___62_tsl_Object_o_enemy07a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___63_tsl_Object_o_enemy07a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___63_tsl_Object_o_enemy07a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___64_tsl_Object_o_enemy07a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___64_tsl_Object_o_enemy07a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___65_tsl_Object_o_enemy07a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___65_tsl_Object_o_enemy07a_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy07a_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07a_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07a_Other_14(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy07a_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


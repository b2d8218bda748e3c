// Events of o_enemy05a and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy05a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_walk_tsl_Object_o_enemy05a_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy05a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_lie_update_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk_start_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk2_start_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_start_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_update_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat2_update_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_kick_start_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_kick_update_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airpunch_start_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_throw_update_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_down_start_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_hurt_start_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup_start_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_becatch_start_tsl_Object_o_enemy05a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy05a_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___127_tsl_Object_o_enemy05a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___127_tsl_Object_o_enemy05a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___128_tsl_Object_o_enemy05a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___128_tsl_Object_o_enemy05a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___129_tsl_Object_o_enemy05a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___129_tsl_Object_o_enemy05a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___130_tsl_Object_o_enemy05a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___130_tsl_Object_o_enemy05a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___131_tsl_Object_o_enemy05a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___131_tsl_Object_o_enemy05a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___132_tsl_Object_o_enemy05a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___132_tsl_Object_o_enemy05a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___133_tsl_Object_o_enemy05a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___133_tsl_Object_o_enemy05a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___134_tsl_Object_o_enemy05a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___134_tsl_Object_o_enemy05a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___135_tsl_Object_o_enemy05a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___135_tsl_Object_o_enemy05a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___136_tsl_Object_o_enemy05a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___136_tsl_Object_o_enemy05a_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy05a_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy05a_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy05a_Other_14(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy05a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


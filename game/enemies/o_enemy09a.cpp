// Events of o_enemy09a and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy09a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_walk_tsl_Object_o_enemy09a_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy09a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy09a_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_walk_start_tsl_Object_o_enemy09a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_start_tsl_Object_o_enemy09a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat_update_tsl_Object_o_enemy09a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy09a_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___284_tsl_Object_o_enemy09a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___284_tsl_Object_o_enemy09a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___285_tsl_Object_o_enemy09a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___285_tsl_Object_o_enemy09a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___286_tsl_Object_o_enemy09a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___286_tsl_Object_o_enemy09a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___287_tsl_Object_o_enemy09a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___287_tsl_Object_o_enemy09a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___288_tsl_Object_o_enemy09a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___288_tsl_Object_o_enemy09a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___289_tsl_Object_o_enemy09a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___289_tsl_Object_o_enemy09a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___290_tsl_Object_o_enemy09a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___290_tsl_Object_o_enemy09a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___291_tsl_Object_o_enemy09a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___291_tsl_Object_o_enemy09a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___292_tsl_Object_o_enemy09a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___292_tsl_Object_o_enemy09a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___293_tsl_Object_o_enemy09a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___293_tsl_Object_o_enemy09a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___294_tsl_Object_o_enemy09a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___294_tsl_Object_o_enemy09a_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy09a_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy09a_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy09a_Other_14(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy09a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_enemy00a and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy00a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_walk_tsl_Object_o_enemy00a_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy00a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy00a_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_punch_update_tsl_Object_o_enemy00a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy00a_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___21_tsl_Object_o_enemy00a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___21_tsl_Object_o_enemy00a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___22_tsl_Object_o_enemy00a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___22_tsl_Object_o_enemy00a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___23_tsl_Object_o_enemy00a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___23_tsl_Object_o_enemy00a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___24_tsl_Object_o_enemy00a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___24_tsl_Object_o_enemy00a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___25_tsl_Object_o_enemy00a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___25_tsl_Object_o_enemy00a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___26_tsl_Object_o_enemy00a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___26_tsl_Object_o_enemy00a_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy00a_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy00a_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy00a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


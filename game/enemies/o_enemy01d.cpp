// Events of o_enemy01d and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy01d_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy01d_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_lie_update_tsl_Object_o_enemy01d_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_dodge_start_tsl_Object_o_enemy01d_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_dodge_update_tsl_Object_o_enemy01d_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy01d_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___39_tsl_Object_o_enemy01d_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___39_tsl_Object_o_enemy01d_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy01d_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy01d_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy01d_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_enemy00d and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy00d_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy00d_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_punch2_update_tsl_Object_o_enemy00d_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk_start_tsl_Object_o_enemy00d_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk2_start_tsl_Object_o_enemy00d_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy00d_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___54_tsl_Object_o_enemy00d_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___54_tsl_Object_o_enemy00d_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy00d_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy00d_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy00d_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_enemy03a and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy03a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy03a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy03a_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_walk_start_tsl_Object_o_enemy03a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk2_start_tsl_Object_o_enemy03a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk3_start_tsl_Object_o_enemy03a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_start_tsl_Object_o_enemy03a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_update_tsl_Object_o_enemy03a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_rush_start_tsl_Object_o_enemy03a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_rush_update_tsl_Object_o_enemy03a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy03a_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___74_tsl_Object_o_enemy03a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___74_tsl_Object_o_enemy03a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___75_tsl_Object_o_enemy03a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___75_tsl_Object_o_enemy03a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___76_tsl_Object_o_enemy03a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___76_tsl_Object_o_enemy03a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___77_tsl_Object_o_enemy03a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___77_tsl_Object_o_enemy03a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___78_tsl_Object_o_enemy03a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___78_tsl_Object_o_enemy03a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___79_tsl_Object_o_enemy03a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___79_tsl_Object_o_enemy03a_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy03a_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy03a_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy03a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


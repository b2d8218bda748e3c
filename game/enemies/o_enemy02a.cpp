// Events of o_enemy02a and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy02a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy02a_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_walk_start_tsl_Object_o_enemy02a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk2_start_tsl_Object_o_enemy02a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_start_tsl_Object_o_enemy02a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_update_tsl_Object_o_enemy02a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_guard_update_tsl_Object_o_enemy02a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_down_start_tsl_Object_o_enemy02a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy02a_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___0_tsl_Object_o_enemy02a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___0_tsl_Object_o_enemy02a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___1_tsl_Object_o_enemy02a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___1_tsl_Object_o_enemy02a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___2_tsl_Object_o_enemy02a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___2_tsl_Object_o_enemy02a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___3_tsl_Object_o_enemy02a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___3_tsl_Object_o_enemy02a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___4_tsl_Object_o_enemy02a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___4_tsl_Object_o_enemy02a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___5_tsl_Object_o_enemy02a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___5_tsl_Object_o_enemy02a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___6_tsl_Object_o_enemy02a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___6_tsl_Object_o_enemy02a_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy02a_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy02a_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy02a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


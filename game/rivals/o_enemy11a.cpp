// Events of o_enemy11a and the methods they declare.
#include "game/rivals/Rivals_Code.h"

void tsl_Object_o_enemy11a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy11a_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy11a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_squat_update_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_come_start_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk_start_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk2_start_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_start_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_update_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2_start_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2_update_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2a_start_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2a_update_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch3_start_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch3_update_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick_start_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick_update_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkicka_start_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cyclone_start_tsl_Object_o_enemy11a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy11a_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___27_tsl_Object_o_enemy11a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___27_tsl_Object_o_enemy11a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___28_tsl_Object_o_enemy11a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___28_tsl_Object_o_enemy11a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___29_tsl_Object_o_enemy11a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___29_tsl_Object_o_enemy11a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___30_tsl_Object_o_enemy11a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___30_tsl_Object_o_enemy11a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___31_tsl_Object_o_enemy11a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___31_tsl_Object_o_enemy11a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___32_tsl_Object_o_enemy11a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___32_tsl_Object_o_enemy11a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___33_tsl_Object_o_enemy11a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___33_tsl_Object_o_enemy11a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___34_tsl_Object_o_enemy11a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___34_tsl_Object_o_enemy11a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___35_tsl_Object_o_enemy11a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___35_tsl_Object_o_enemy11a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___36_tsl_Object_o_enemy11a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___36_tsl_Object_o_enemy11a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___37_tsl_Object_o_enemy11a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___37_tsl_Object_o_enemy11a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___38_tsl_Object_o_enemy11a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___38_tsl_Object_o_enemy11a_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy11a_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy11a_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy11a_Other_15(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy11a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


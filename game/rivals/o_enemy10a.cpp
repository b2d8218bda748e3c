// Events of o_enemy10a and the methods they declare.
#include "game/rivals/Rivals_Code.h"

void tsl_Object_o_enemy10a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy10a_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy10a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_punch_start_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat_update_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_come_start_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk_start_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk2_start_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_back_start_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_update_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2_update_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch3_update_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch3a_start_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch3a_update_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_fall_start_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick_start_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick_update_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_flarecast_start_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_flarecast_update_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cyclone_start_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch4_start_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch4_update_tsl_Object_o_enemy10a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy10a_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___7_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___7_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___8_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___8_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___9_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___9_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___10_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___10_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___11_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___11_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___12_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___12_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___13_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___13_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___14_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___14_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___15_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___15_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___16_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___16_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___17_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___17_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___18_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___18_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___19_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___19_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___20_tsl_Object_o_enemy10a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___20_tsl_Object_o_enemy10a_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy10a_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy10a_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy10a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


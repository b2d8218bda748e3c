// Events of o_kesh and the methods they declare.
#include "game/heroes/Heroes_Code.h"

void tsl_Object_o_kesh_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_kesh_Alarm_1(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_kesh_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_kesh_Collision_o_enemy(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_punch_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat_end_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_bekiss_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill_end_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_stand_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup3_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_land_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_land_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_hurt_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_hurt_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup2_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_lie_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_lie_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat2_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_die_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_born_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_jump_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch3_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch4_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch4a_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch4a_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick2_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick3_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick3_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airpunch_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cyclone_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cyclone_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill2_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_weapon_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_catch_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_catch_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cpunch_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cpunch_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_throw_start_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_throw_update_tsl_Object_o_kesh_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_kesh_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___80_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___80_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___81_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___81_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___82_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___82_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___83_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___83_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___84_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___84_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___85_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___85_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___86_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___86_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___87_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___87_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___88_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___88_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___89_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___89_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___90_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___90_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___91_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___91_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___92_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___92_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___93_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___93_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___94_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___94_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___95_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___95_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___96_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___96_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___97_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___97_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___98_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___98_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___99_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___99_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___100_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___100_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___101_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___101_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___102_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___102_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___103_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___103_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___104_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___104_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___105_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___105_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___106_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___106_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___107_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___107_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___108_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___108_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___109_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___109_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___110_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___110_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___111_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___111_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___112_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___112_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___113_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___113_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___114_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___114_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___115_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___115_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___116_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___116_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___117_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___117_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___118_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___118_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___119_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___119_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___120_tsl_Object_o_kesh_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___120_tsl_Object_o_kesh_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_kesh_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_kesh_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_kesh_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_brulo and the methods they declare.
#include "game/heroes/Heroes_Code.h"

void tsl_Object_o_brulo_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_brulo_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_brulo_Alarm_1(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_brulo_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_brulo_Collision_o_enemy(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_punch_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill_end_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_stand_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_land_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_land_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_hurt_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_hurt_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup2_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_lie_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_lie_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat_end_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat2_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_die_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_born_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_jump_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_weapon_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_bekiss_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup3_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch3_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch4_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch4_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick2_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_rush_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_rush_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_catch_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cpunch_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cpunch_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_throw_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_throw_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cyclone_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cyclone_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skilla_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skilla_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill2_start_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill2_update_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill3c_end_tsl_Object_o_brulo_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_brulo_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___137_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___137_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___138_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___138_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___139_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___139_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___140_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___140_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___141_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___141_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___142_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___142_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___143_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___143_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___144_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___144_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___145_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___145_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___146_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___146_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___147_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___147_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___148_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___148_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___149_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___149_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___150_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___150_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___151_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___151_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___152_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___152_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___153_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___153_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___154_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___154_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___155_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___155_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___156_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___156_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___157_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___157_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___158_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___158_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___159_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___159_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___160_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___160_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___161_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___161_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___162_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___162_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___163_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___163_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___164_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___164_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___165_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___165_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___166_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___166_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___167_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___167_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___168_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___168_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___169_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___169_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___170_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___170_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___171_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___171_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___172_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___172_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___173_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___173_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___174_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___174_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___175_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___175_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___176_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___176_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___177_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___177_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___178_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___178_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___179_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___179_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___180_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___180_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___181_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___181_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___182_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___182_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___183_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___183_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___184_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___184_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___185_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___185_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___186_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___186_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___187_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___187_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___188_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___188_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___189_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___189_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___190_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___190_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___191_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___191_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___192_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___192_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___193_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___193_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___194_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___194_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___195_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___195_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___196_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___196_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___197_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___197_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___198_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___198_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___199_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___199_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___200_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___200_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___201_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___201_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___202_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___202_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___203_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___203_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___204_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___204_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___205_tsl_Object_o_brulo_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___205_tsl_Object_o_brulo_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_brulo_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_brulo_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_brulo_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_brulo_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_enemy and the methods they declare.
#include "game/enemies/Enemies_Code.h"

void tsl_Object_o_enemy_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_set_hp_tsl_Object_o_enemy_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_calc_daxy_tsl_Object_o_enemy_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_near_tag_tsl_Object_o_enemy_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_find_tag_tsl_Object_o_enemy_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_player_dir_tsl_Object_o_enemy_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_view_dir_tsl_Object_o_enemy_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_defend_action_tsl_Object_o_enemy_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_enemy_move_x_tsl_Object_o_enemy_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy_Collision_o_bullet_p(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy_Collision_o_hitbox_p(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_stand_start_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_becatch_start_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_hurt_start_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_hurt_update_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup_start_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup2_start_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup3_start_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup4_start_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_lie_start_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_lie_update_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat_update_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_bethrow_start_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_bethrow3_end_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_bethrow4_start_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_die_update_tsl_Object_o_enemy_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___40_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___40_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___41_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___41_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___42_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___42_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___43_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___43_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___44_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___44_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___45_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___45_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___46_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___46_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___47_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___47_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___48_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___48_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___49_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___49_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___50_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___50_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___51_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___51_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___52_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___52_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___53_tsl_Object_o_enemy_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___53_tsl_Object_o_enemy_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy_Other_14(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy_Other_15(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


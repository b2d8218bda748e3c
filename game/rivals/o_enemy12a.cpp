// Events of o_enemy12a and the methods they declare.
#include "game/rivals/Rivals_Code.h"

void tsl_Object_o_enemy12a_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy12a_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy12a_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy12a_Collision_o_hitbox_p(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy12a_Collision_o_player(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_squat_update_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_come_start_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_come_update_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk_start_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_walk2_start_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_start_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_update_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick_start_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick_update_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_throw_start_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_throw_update_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_rush_start_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_rush_update_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_catch_start_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_catch_update_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_catch2_start_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_catch2_update_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_catch2a_start_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cyclone_start_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat2_start_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat2_update_tsl_Object_o_enemy12a_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_enemy12a_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___214_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___214_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___215_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___215_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___216_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___216_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___217_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___217_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___218_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___218_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___219_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___219_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___220_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___220_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___221_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___221_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___222_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___222_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___223_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___223_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___224_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___224_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___225_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___225_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___226_tsl_Object_o_enemy12a_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___226_tsl_Object_o_enemy12a_Other_11, self, other, result, argc, argv);
}

void tsl_Object_o_enemy12a_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy12a_Other_13(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy12a_Other_15(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_enemy12a_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


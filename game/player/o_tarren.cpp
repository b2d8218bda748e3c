// Events of o_tarren and the methods they declare.
#include "game/player/Player_Code.h"

// Events take the running instance first and the instance bound as other second, and return
// nothing. Both parameters are unnamed because the body reads neither.
void tsl_Object_o_tarren_Create_0(ZqObjectBase*, ZqObjectBase*) {}

// Methods differ from events in their signature: the caller supplies the storage for the return
// value as result, then an argument count and an array of argument pointers. The pointer handed
// back is the one GameCall_Undefined returns for that same result, so a caller can go on using the
// return expression directly. The count and the array are unnamed, so passing more or fewer
// arguments makes no difference here.
RValue* tsl_Script_get_born_pos_tsl_Object_o_tarren_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_init_tsl_Object_o_tarren_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_catch_tag_tsl_Object_o_tarren_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

// Runs when alarm slot 0 counts down. CreditCombo in o_player.cpp sets that slot to kComboTime, 35
// steps, on the hero that owns a hitbox, and sets it again on each further hit, so the countdown
// ends only after 35 steps without one. clean_combo writes -1 to the slot, which stops the
// countdown before this event is reached.
void tsl_Object_o_tarren_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_tarren_Alarm_1(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_tarren_Step_0(ZqObjectBase*, ZqObjectBase*) {}

// For a collision event the second parameter is the instance that was touched, here the
// projectile, while the first stays the hero.
void tsl_Object_o_tarren_Collision_o_bullet_e(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_tarren_Collision_o_enemy(ZqObjectBase*, ZqObjectBase*) {}

// Other_10 is GameMaker's number for User Event 0, which runs only when code asks for it with
// event_user(0), not by itself each step. The methods that follow carry this event's name as their
// suffix, so the suffix is part of each one's identity: a method of the same name declared in
// Create would be a different function with its own code constant.
void tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_squat_end_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_stand_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_land_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_land_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_hurt_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_hurt_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup2_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_lie_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

// An update handler has the same signature as a start handler, so a value such as the i that
// Hero_LieUpdate takes would come in through the argument array rather than as a C++ parameter.
RValue* tsl_Script_lie_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_squat2_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_die_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_born_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_jump_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch2_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch3_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch4_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch4a_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch4a_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick2_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cyclone_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cyclone_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_flarecast_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_flarecast_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_catch_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_catch_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cpunch_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_cpunch_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_throw_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_throw_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick3_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick3_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_airkick4_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill_end_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_rush_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_rush_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch5_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_punch5_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill2_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skilla_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skilla_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_skill2_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_weapon_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_weapon2_update_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_bekiss_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_diaup3_start_tsl_Object_o_tarren_Other_10(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

// Other_11 is User Event 1, the event whose GameFunction Hero_BuildStates expects. The numbered
// struct constructors below belong to it, and their names carry its suffix.
void tsl_Object_o_tarren_Other_11(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script____struct___227_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    // The constant tells GameLiteral_Construct which literal is being made, so its number has to
    // match the function's own, 227 here. Since the bodies are otherwise identical, a number
    // copied from a neighbour would still compile and would build under the wrong literal's
    // identity.
    return GameLiteral_Construct(CODE_Script____struct___227_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

// Literals are told apart by number alone, so inserting one in the middle of the run means
// renumbering both the function and the constant of every later one, along with whatever refers to
// them.
RValue* tsl_Script____struct___228_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___228_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___229_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___229_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___230_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___230_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___231_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___231_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___232_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___232_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___233_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___233_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___234_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___234_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___235_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___235_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___236_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___236_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___237_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___237_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___238_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___238_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___239_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___239_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___240_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___240_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___241_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___241_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___242_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___242_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___243_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___243_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___244_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___244_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___245_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___245_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___246_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___246_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___247_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___247_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___248_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___248_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___249_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___249_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___250_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___250_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___251_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___251_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___252_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___252_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___253_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___253_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___254_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___254_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___255_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___255_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___256_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___256_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___257_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___257_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___258_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___258_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___259_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___259_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___260_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___260_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___261_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___261_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___262_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___262_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___263_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___263_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___264_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___264_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___265_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___265_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___266_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___266_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___267_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___267_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

RValue* tsl_Script____struct___268_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___268_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

// Last of the run, which goes from 227 to 269 without a gap: 269 - 227 + 1 = 43 literals, each
// with its own function and code constant.
RValue* tsl_Script____struct___269_tsl_Object_o_tarren_Other_11(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    return GameLiteral_Construct(CODE_Script____struct___269_tsl_Object_o_tarren_Other_11, self, other, result, argc, argv);
}

// Other_12 and Other_13 are User Events 2 and 3 by the same numbering, in which the user event is
// the number less 10. They too run only on request.
void tsl_Object_o_tarren_Other_12(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_tarren_Other_13(ZqObjectBase*, ZqObjectBase*) {}

// In GameMaker an object that has a Draw event no longer gets the default drawing of its sprite,
// so whatever should appear on screen has to be drawn from this event.
void tsl_Object_o_tarren_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

// Clean Up runs when the instance is destroyed and also when its room ends or the game closes, so
// it covers exits that a Destroy event does not see.
void tsl_Object_o_tarren_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


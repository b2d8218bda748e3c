// Events of o_player and the methods they declare.
#include "game/player/Player_Code.h"

void tsl_Object_o_player_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_clean_combo_tsl_Object_o_player_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_get_hurt_tsl_Object_o_player_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_get_hurt_p_tsl_Object_o_player_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_uncatch_tsl_Object_o_player_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_reborn_tsl_Object_o_player_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_player_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_player_Alarm_1(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_player_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_player_Collision_o_bullet_e(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_player_Collision_o_bullet_p(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_player_Collision_o_hitbox_e(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_player_Collision_o_hitbox_p(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_player_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_player_Draw_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_player_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


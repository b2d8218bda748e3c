// Events of o_tarren_shadow and the methods they declare.
#include "game/player/Player_Code.h"

void tsl_Object_o_tarren_shadow_Create_0(ZqObjectBase*, ZqObjectBase*) {}

// Sets no fields and reads none of its instance arguments; it only fills the caller's result slot
// with undefined and returns that slot.
RValue* tsl_Script_init_tsl_Object_o_tarren_shadow_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_tarren_shadow_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_tarren_shadow_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


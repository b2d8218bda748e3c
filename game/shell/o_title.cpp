// Events of o_title and the methods they declare.
#include "game/shell/Shell_Code.h"

void tsl_Object_o_title_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_key2str_tsl_Object_o_title_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_pad2str_tsl_Object_o_title_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_title_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_title_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_audio and the methods they declare.
#include "game/shell/Shell_Code.h"

void tsl_Object_o_audio_Create_0(ZqObjectBase*, ZqObjectBase*) {}

RValue* tsl_Script_bgm_setloop_tsl_Object_o_audio_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_bgm_is_playing_tsl_Object_o_audio_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_bgm_mute_tsl_Object_o_audio_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_bgm_unmute_tsl_Object_o_audio_Create_0(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

void tsl_Object_o_audio_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_audio_Step_2(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_audio_CleanUp_0(ZqObjectBase*, ZqObjectBase*) {}


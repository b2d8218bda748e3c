// The native functions of the game code table that live in this folder,
// in code-table order.
#pragma once

#include "game/Module/GameLayer.h"

// Declares the native entry points of the shell's objects in two shapes. An event takes only self,
// the instance it runs on, and other, and returns nothing. A method declared inside an event also
// takes a result slot and an argument list, and returns a value pointer. The trailing number of an
// event picks its variant within the event's kind, so the order of the lines says nothing about
// the order of running.
void tsl_Object_o_cutscene_Create_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_cutscene_Step_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_cutscene_Draw_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_end_Create_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_end_Step_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_end_Draw_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_input_Create_0(ZqObjectBase* self, ZqObjectBase* other);
// Step number 1 is the begin step: it runs ahead of the plain Step_0 events in the same frame,
// although it comes after Create_0 here just as they do.
void tsl_Object_o_input_Step_1(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_input_Step_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_input_Draw_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_logo_Create_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_logo_Step_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_logo_Draw_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_over_Create_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_over_Step_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_over_Draw_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_select_Create_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_select_Step_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_select_Draw_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_audio_Create_0(ZqObjectBase* self, ZqObjectBase* other);
// A method's name ends with the event that declares it, here the Create of o_audio. argv holds
// argc pointers, so an index is valid only below argc.
RValue* tsl_Script_bgm_setloop_tsl_Object_o_audio_Create_0(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_bgm_is_playing_tsl_Object_o_audio_Create_0(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_bgm_mute_tsl_Object_o_audio_Create_0(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_bgm_unmute_tsl_Object_o_audio_Create_0(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
void tsl_Object_o_audio_Step_0(ZqObjectBase* self, ZqObjectBase* other);
// Step number 2 is the end step, run after the plain Step_0 events of the frame.
void tsl_Object_o_audio_Step_2(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_audio_CleanUp_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_game_Create_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_game_Step_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_game_Step_2(ZqObjectBase* self, ZqObjectBase* other);
// Other number 10 is the first user event: the engine does not raise it by itself, it runs when
// code asks for it.
void tsl_Object_o_game_Other_10(ZqObjectBase* self, ZqObjectBase* other);
// Draw number 64 is the GUI layer, drawn over the plain Draw_0 output.
void tsl_Object_o_game_Draw_64(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_survival_Create_0(ZqObjectBase* self, ZqObjectBase* other);
// An alarm fires once when its countdown runs out and has to be set again to repeat.
void tsl_Object_o_survival_Alarm_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_survival_Step_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_survival_Other_10(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_survival_Draw_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_title_Create_0(ZqObjectBase* self, ZqObjectBase* other);
RValue* tsl_Script_key2str_tsl_Object_o_title_Create_0(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
RValue* tsl_Script_pad2str_tsl_Object_o_title_Create_0(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv);
void tsl_Object_o_title_Step_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_title_Draw_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_training_Create_0(ZqObjectBase* self, ZqObjectBase* other);
void tsl_Object_o_training_Step_0(ZqObjectBase* self, ZqObjectBase* other);

// Events of o_game and the methods they declare.
#include "game/shell/Shell_Code.h"

void tsl_Object_o_game_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_game_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_game_Step_2(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_game_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_game_Draw_64(ZqObjectBase*, ZqObjectBase*) {}


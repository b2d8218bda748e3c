// Events of o_stage1c and the methods they declare.
#include "game/stages/Stages_Code.h"

// The parent's state, methods, camera and HUD come first.
void tsl_Object_o_stage1c_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage1c_Create_0, self, other);
    f.Line(1); f.Call(g_fn_event_inherited);
}

void tsl_Object_o_stage1c_Alarm_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1c_Step_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1c_Step_2(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1c_Other_10(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_stage1c_Draw_0(ZqObjectBase*, ZqObjectBase*) {}


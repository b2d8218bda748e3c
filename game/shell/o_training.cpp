// Events of o_training and the methods they declare.
#include "game/shell/Shell_Code.h"

void tsl_Object_o_training_Create_0(ZqObjectBase*, ZqObjectBase*) {}

void tsl_Object_o_training_Step_0(ZqObjectBase*, ZqObjectBase*) {}


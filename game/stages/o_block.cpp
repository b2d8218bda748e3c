// Events of o_block and the methods they declare.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_block_Create_0(ZqObjectBase*, ZqObjectBase*) {}


// Events of o_block: the invisible wall that the movement scripts stop at.
#include "game/stages/Stages_Code.h"

void tsl_Object_o_block_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_block_Create_0, self, other);
    auto& me = f.me;
    f.Line(1); me[g_var_visible] = false;
}

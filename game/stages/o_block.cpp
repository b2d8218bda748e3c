// Events of o_block: the invisible wall that the movement scripts stop at.
#include "game/stages/Stages_Code.h"

GAME_EVENT(o_block, Create, 0)
{
    f.Line(1); me[g_var_visible] = false;
}

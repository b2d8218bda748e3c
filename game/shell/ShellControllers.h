// The persistent input object that the screens ask, the one instance of
// its object.
#pragma once

#include "game/Module/GameLayer.h"

inline GameValue ShellInput()
{
    return GameValue(OBJ_o_input);
}

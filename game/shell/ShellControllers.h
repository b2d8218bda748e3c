// The persistent input object that the screens ask, the one instance of
// its object.
#pragma once

#include "game/Module/GameLayer.h"

inline GameValue ShellInput()
{
    return GameValue(OBJ_o_input);
}

// The action slots of one player in o_input's action array.
enum InputAction : int32_t
{
    kUpHeld = 0,
    kUpPressed = 1,
    kDownHeld = 2,
    kDownPressed = 3,
    kLeftHeld = 4,
    kLeftPressed = 5,
    kRightHeld = 6,
    kRightPressed = 7,
    kPunchHeld = 8,
    kPunchPressed = 9,
    kJumpPressed = 10,
    kSkillPressed = 11,
    kPowerPressed = 12,
};
// The action flag of the slot for player n (the query's one argument): the
// body of o_input's queries up, up1, down ... pow.
RValue* Input_ActionFlag(GameFunction& f, int32_t slot);

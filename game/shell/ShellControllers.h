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

// o_input's key table or pad table: the ini section, the variables of the
// names, the values and the defaults, its length and the method that saves
// it.
struct InputTable
{
    const GameString& section;
    const GameOwnSlot& names;
    const GameOwnSlot& values;
    const GameOwnSlot& defaults;
    int32_t count;
    const GameOwnSlot& save;
};
extern const InputTable kKeyTable;
extern const InputTable kPadTable;
// save_key, save_pad: the table written to the ini file (lines firstLine,
// firstLine + 2 for each entry, firstLine + 3).
RValue* Input_SaveTable(GameFunction& f, const InputTable& table, int32_t firstLine);
// reset_key, reset_pad: the defaults back (line firstLine for each entry),
// then saved (firstLine + 1).
RValue* Input_ResetTable(GameFunction& f, const InputTable& table, int32_t firstLine);

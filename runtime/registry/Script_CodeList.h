// Running a list of code indices of the game data ("GLOB", "VREN") in order,
// each as a fresh code object with the global object as self and other.
#pragma once

#include "runtime/registry/GameData_Code.h"

// With untilGameEnds, the list stops as soon as one of its codes ends the
// game (game_end).
void CodeIndexList_Run(const CodeIndexList& list, bool untilGameEnds);

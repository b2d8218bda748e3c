// The game speed: the game clock's fixed rate as frames per second (kind 0)
// or microseconds per frame (any other kind when reading, kind 1 when
// setting). A rate of 0 means no fixed rate: game-clock frames then do not
// wait.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_GameSetSpeed);
LIBRARY_BUILTIN(F_GameGetSpeed);

// game_set_speed, game_get_speed.
void GameSpeed_RegisterBuiltins();

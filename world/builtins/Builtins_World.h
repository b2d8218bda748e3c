// The game, interaction (with the gestures) and physics builtin groups.
#pragma once

#include <cstdint>

// The game-function group, in its fixed order.
void Builtins_RegisterGame();
// Not registered yet: each does nothing until its module is built.
void Builtins_RegisterInteraction();
void Builtins_RegisterPhysics();

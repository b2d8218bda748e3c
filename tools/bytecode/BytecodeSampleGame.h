// The sample game written as bytecode listings: a hero that moves with the
// arrow keys and two enemies, drawn with placeholder sprites, that compute,
// print with show_debug_message and end the game with an exit code.
#pragma once

#include "tools/bytecode/BytecodeGame.h"

ListingGame Bytecode_SampleGame();

// The sample game written as bytecode listings: a hero and two enemies that
// compute, print with show_debug_message and end the game with an exit code.
#pragma once

#include "tools/bytecode/BytecodeGame.h"

ListingGame Bytecode_SampleGame();

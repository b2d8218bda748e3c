// The room-flow and game builtins: room requests, the end and restart of
// the game, sleeping and the timer resolution; plus the direct game_end
// entry of the translated game code.
#pragma once

#include "world/builtins/Builtins_Instance.h"

// In registration order.
extern const GameFunctionRow g_RoomBuiltins[];
extern const int32_t g_RoomBuiltinCount;

void TSL_GameEnd(int argc, RValue** args);

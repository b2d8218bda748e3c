// path_start and path_end, the path builtins of the game-function group.
#pragma once

#include "world/builtins/Builtins_Instance.h"

extern const GameFunctionRow g_PathBuiltins[];
extern const int32_t g_PathBuiltinCount;

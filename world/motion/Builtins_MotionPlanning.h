// The motion-planning builtins of the game-function group: linear and
// potential steps and paths, the potential settings and the grid builtins.
#pragma once

#include "world/builtins/Builtins_Instance.h"

extern const GameFunctionRow g_MotionPlanningBuiltins[];
extern const int32_t g_MotionPlanningBuiltinCount;

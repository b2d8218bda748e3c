// The script builtins over the placement and move commands: place_free,
// place_empty, place_meeting and the move_* family that steps, bounces,
// heads for a point or snaps.
#pragma once

#include "runtime/objects/ScriptFunction.h"

#include <cstdint>

struct CollisionCommandBuiltinRow
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount;
};

// In registration order.
extern const CollisionCommandBuiltinRow g_CollisionCommandBuiltins[];
extern const int32_t g_CollisionCommandBuiltinCount;

void Run_RegisterCollisionCommandBuiltins();

// The movement builtins that are not placement commands: motion vectors,
// random placement, wrapping around the room, and move_and_collide, which
// moves in sub-steps and slides along what blocks it.
#pragma once

#include "world/builtins/Builtins_Instance.h"

class RefDynamicArrayOfRValue;

extern const GameFunctionRow g_MotionBuiltins[];
extern const int32_t g_MotionBuiltinCount;

// Up to 100 tries at a random free position inside the room, snapped.
void Instance_MoveRandom(CInstance* instance, int32_t hsnap, int32_t vsnap);
void Instance_MoveWrap(CInstance* instance, bool horizontal, bool vertical, float margin);

struct MoveAndCollideArgs
{
    float dx;
    float dy;
    int32_t filter; // already resolved from -1 and -2
    int32_t iterations;
    float xoff;
    float yoff;
    float maxX; // below 0: no limit on the axis
    float maxY;
};
// Moves the instance and appends every instance that blocked a probe, once,
// to hits as instance references.
void Instance_MoveAndCollide(CInstance* instance, const MoveAndCollideArgs& a, RefDynamicArrayOfRValue* hits);

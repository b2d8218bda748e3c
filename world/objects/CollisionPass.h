// The collision pass of each step: the candidates (instances that moved or
// changed since the last pass) query the collision tree, the pairs whose
// objects have a collision event are collected once, and for each pair that
// really touches both Collision events fire, with solid instances put back.
#pragma once

#include <cstdint>

class CInstance;

// Raises self's Collision event with other, subtype other's object index.
using CollisionEventFn = void (*)(CInstance* self, CInstance* other, int32_t subtype);

struct CollisionPassStats
{
    int32_t tests = 0;
    int32_t collisions = 0;
};

// Incremented at the end of every pass.
extern int32_t g_CollisionPassNumber;
// Diagnostics of the pass in progress; reset as each pass ends its search.
extern CollisionPassStats g_CollisionPassStats;

// The pass with the events raised through fire.
void CollisionPass_Run(CollisionEventFn fire);

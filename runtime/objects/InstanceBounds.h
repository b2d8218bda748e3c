// How code below the objects brings an instance's bounding box up to date.
// The objects install theirs at start-up; by default the box stays as it is.
#pragma once

#include "base/support/HookTable.h"

class CInstance;

// Installed by LayerHooks_Views() (runner/layerhooks/LayerHooks_Views.cpp).
struct InstanceBounds
{
    // Recomputes the box and clears its out-of-date flag; with updateTree
    // the collision tree entry follows.
    void (*computeBoundingBox)(CInstance* instance, bool updateTree) = [](CInstance*, bool) {};
};

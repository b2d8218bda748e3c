// What the layers above graphics do for an instance whose sprite's origin,
// box or frames changed: the world moves it onto the collision tree's dirty
// list. Nothing is done until the runner installs the notifier.
#pragma once

#include "base/support/HookTable.h"

class CInstance;

// Installed by LayerHooks_Instances() (runner/layerhooks/LayerHooks_Instances.cpp).
struct SpriteReplaced
{
    // No world: nothing to tell.
    void (*instanceChanged)(CInstance* instance) = [](CInstance*) {};
};

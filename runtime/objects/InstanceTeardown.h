// What an instance's object link and its teardown involve above the
// runtime: the object's lists and settings, the collision tree, the physics
// body and the skeleton. Until the runner installs them, an instance only
// keeps its object index and owns nothing of the layers above.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>

class CInstance;

// Nothing above the runtime: no object records exist without the world, so
// the index is all there is, and the instance owns nothing.
void InstanceTeardown_KeepObjectIndex(CInstance* instance, int32_t objectIndex, bool link);
void InstanceTeardown_OwnsNothing(CInstance* instance);

// Installed by LayerHooks_Instances() (runner/layerhooks/LayerHooks_Instances.cpp).
struct InstanceTeardown
{
    void (*releaseSkeleton)(CInstance* instance) = InstanceTeardown_OwnsNothing;
    // Joins the object's lists (when link) and takes over its settings.
    void (*setObjectIndex)(CInstance* instance, int32_t objectIndex, bool link) = InstanceTeardown_KeepObjectIndex;
    void (*collisionTreeRemove)(CInstance* instance) = InstanceTeardown_OwnsNothing;
    void (*destroyPhysicsBody)(CInstance* instance) = InstanceTeardown_OwnsNothing;
};

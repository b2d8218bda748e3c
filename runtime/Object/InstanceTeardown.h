// What an instance's object link and its teardown involve above the
// runtime: the object's lists and settings, the collision tree, the physics
// body and the skeleton. Until the runner installs them, an instance only
// keeps its object index and owns nothing of the layers above.
#pragma once

#include <cstdint>

class CInstance;

struct InstanceTeardown
{
    void (*releaseSkeleton)(CInstance* instance);
    // Joins the object's lists (when link) and takes over its settings.
    void (*setObjectIndex)(CInstance* instance, int32_t objectIndex, bool link);
    void (*collisionTreeRemove)(CInstance* instance);
    void (*destroyPhysicsBody)(CInstance* instance);
};

// The installed table; read it, fill it only through InstanceTeardown_Install.
extern InstanceTeardown g_InstanceTeardown;

void InstanceTeardown_Install(const InstanceTeardown& teardown);
// The table of an instance with nothing above the runtime.
const InstanceTeardown& InstanceTeardown_Fallback();

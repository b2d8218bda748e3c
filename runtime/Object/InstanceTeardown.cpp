/*
 * Holds the installed teardown callbacks, which start as stand-alone versions that release
 * nothing. Installing replaces the whole table.
 */
#include "runtime/Object/InstanceTeardown.h"

#include "runtime/Object/CInstance.h"

namespace {

// No object records exist without the world: the index is all there is.
void KeepObjectIndex(CInstance* instance, int32_t objectIndex, bool)
{
    // An index of -1 is stored as 0; other values are kept as given, and the link argument has no
    // effect.
    instance->m_objectIndex = objectIndex == -1 ? 0 : objectIndex;
}

void OwnsNothing(CInstance*) {}

constexpr InstanceTeardown kFallback{
    .releaseSkeleton = OwnsNothing,
    .setObjectIndex = KeepObjectIndex,
    .collisionTreeRemove = OwnsNothing,
    .destroyPhysicsBody = OwnsNothing,
};

} // namespace

constinit InstanceTeardown g_InstanceTeardown = kFallback;

void InstanceTeardown_Install(const InstanceTeardown& teardown)
{
    g_InstanceTeardown = teardown;
}

const InstanceTeardown& InstanceTeardown_Fallback()
{
    return kFallback;
}

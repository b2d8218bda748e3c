/*
 * Switches instances between active and deactivated by changing a flag and queueing those whose
 * present list no longer fits; the lists themselves are not touched here.
 */
#include "world/instances/InstanceActivation.h"

#include "runtime/objects/CInstance.h"
#include "runtime/objects/PendingActivation.h"
#include "world/builtins/InstanceSnapshots.h"
#include "world/objects/CollisionTree.h"

namespace
{
bool OnInactiveList(const CInstance* instance)
{
    return (instance->m_instanceFlags & INSTANCE_ACTIVATION_PENDING) != 0;
}

bool Deactivated(const CInstance* instance)
{
    return (instance->m_instanceFlags & INSTANCE_DEACTIVATED) != 0;
}

void SetFlag(CInstance* instance, bool deactivated)
{
    const uint32_t before = instance->m_instanceFlags;
    if (deactivated)
        instance->m_instanceFlags |= INSTANCE_DEACTIVATED;
    else
        instance->m_instanceFlags &= ~INSTANCE_DEACTIVATED;
    // Snapshots go stale only when the flag really changes, so setting the same state twice leaves
    // them valid.
    if (instance->m_instanceFlags != before)
        InstanceSnapshots_MarkStale();
}
} // namespace

void Instance_Activate(CInstance* instance)
{
    if (OnInactiveList(instance))
        PendingActivation_AddUnique(instance);
    // Has to come before the flag is cleared, since Deactivated reads it.
    if (Deactivated(instance))
        Instance_MarkCollisionDirty(instance);
    SetFlag(instance, false);
}

void Instance_Deactivate(CInstance* instance)
{
    // An instance already on the inactive list has no move to make, so only its flag is set.
    if (!OnInactiveList(instance))
        PendingActivation_AddUnique(instance);
    SetFlag(instance, true);
}

void Instance_SetDeactivated(CInstance* instance, bool deactivated)
{
    if (!deactivated && Deactivated(instance))
        Instance_MarkCollisionDirty(instance);
    SetFlag(instance, deactivated);
}

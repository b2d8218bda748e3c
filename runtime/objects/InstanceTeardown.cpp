/*
 * Supplies the default teardown hooks: one stores the index, the other does nothing.
 */
#include "runtime/objects/InstanceTeardown.h"

#include "runtime/objects/CInstance.h"

void InstanceTeardown_KeepObjectIndex(CInstance* instance, int32_t objectIndex, bool)
{
    // An index of -1 is stored as 0; others are kept unchanged.
    instance->m_objectIndex = objectIndex == -1 ? 0 : objectIndex;
}

void InstanceTeardown_OwnsNothing(CInstance*) {}

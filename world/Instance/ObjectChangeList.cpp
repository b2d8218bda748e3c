/*
 * Keeps a list of distinct instances in the order they were added, in one growing array shared by
 * all callers.
 */
#include "world/Instance/ObjectChangeList.h"

#include "runtime/Platform/MemoryManager.h"

namespace
{
CInstance** g_pChanged = nullptr;
int32_t g_changedCount = 0;
int32_t g_changedCapacity = 0;
} // namespace

void ObjectChange_AddUnique(CInstance* instance)
{
    for (int32_t i = 0; i < g_changedCount; ++i)
    {
        if (g_pChanged[i] == instance)
            return;
    }
    if (g_changedCount == g_changedCapacity)
    {
        // Grows 16, 32, 64 and so on.
        g_changedCapacity = g_changedCapacity == 0 ? 16 : g_changedCapacity * 2;
        MemoryManager::ReAllocInto(&g_pChanged, sizeof(CInstance*) * static_cast<uint64_t>(g_changedCapacity),
                                   __FILE__, __LINE__);
    }
    g_pChanged[g_changedCount++] = instance;
}

void ObjectChange_Remove(CInstance* instance)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < g_changedCount; ++i)
    {
        // Closes the gap in place and keeps the order; later entries move down, which matters to a
        // caller removing while it walks by index.
        if (g_pChanged[i] != instance)
            g_pChanged[kept++] = g_pChanged[i];
    }
    g_changedCount = kept;
}

int32_t ObjectChange_Count()
{
    return g_changedCount;
}

CInstance* ObjectChange_At(int32_t index)
{
    // The index must be from 0 to ObjectChange_Count() - 1.
    return g_pChanged[index];
}

void ObjectChange_Clear()
{
    // The array stays allocated for reuse.
    g_changedCount = 0;
}

/*
 * Keeps a growing list of distinct instances in the order they were added, with removal closing
 * the gap.
 */
#include "runtime/Object/PendingActivation.h"

#include "runtime/Platform/MemoryManager.h"

namespace
{
CInstance** g_pPending = nullptr;
int32_t g_pendingCount = 0;
int32_t g_pendingCapacity = 0;
} // namespace

int32_t PendingActivation_AddUnique(CInstance* instance)
{
    // Room is made before the duplicate search, so a full array grows even if the instance is
    // already listed. Capacity goes 16, 32, 64.
    if (g_pendingCount == g_pendingCapacity)
    {
        g_pendingCapacity = g_pendingCapacity == 0 ? 16 : g_pendingCapacity * 2;
        MemoryManager::ReAllocInto(&g_pPending, sizeof(CInstance*) * static_cast<uint64_t>(g_pendingCapacity), __FILE__,
                                   __LINE__);
    }
    for (int32_t i = 0; i < g_pendingCount; ++i)
    {
        if (g_pPending[i] == instance)
            return i;
    }
    g_pPending[g_pendingCount] = instance;
    return g_pendingCount++;
}

void PendingActivation_Remove(CInstance* instance)
{
    // Compacts in place: removing B from A, B, C leaves A, C and a count of 2.
    int32_t kept = 0;
    for (int32_t i = 0; i < g_pendingCount; ++i)
    {
        if (g_pPending[i] != instance)
            g_pPending[kept++] = g_pPending[i];
    }
    g_pendingCount = kept;
}

int32_t PendingActivation_Count() { return g_pendingCount; }

// The index must be from 0 to the count less one.
CInstance* PendingActivation_At(int32_t index) { return g_pPending[index]; }

void PendingActivation_Clear() { g_pendingCount = 0; }

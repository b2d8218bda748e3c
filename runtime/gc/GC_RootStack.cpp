/*
 * Storage and growth of the root stack; the inline push in the header calls in here only when the
 * array is full.
 */
#include "runtime/gc/GC_RootStack.h"

#include "base/memory/MemoryManager.h"

GC_RootStackEntries g_GCRootStack;

// Doubling from one entry.
void GC_GrowRootStack()
{
    const int32_t capacity = g_GCRootStack.capacity == 0 ? 1 : g_GCRootStack.capacity * 2;
    MemoryManager::ReAllocInto(&g_GCRootStack.items, sizeof(ZqObjectBase*) * static_cast<uint64_t>(capacity), __FILE__,
                               __LINE__);
    g_GCRootStack.capacity = capacity;
}

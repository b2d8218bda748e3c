/*
 * Moves RValue slots between containers, keeping one rule: a live slot is released before its
 * contents are replaced. Storing a single value and taking over another container's whole storage
 * both end in the same copy loop, after the container's collector proxy has been prepared. Callers
 * own the array and pass its address where it may move.
 */
#include "runtime/datastructures/Support_DsSlots.h"

#include "base/memory/MemoryManager.h"
#include "runtime/datastructures/Support_DsGCProxy.h"
#include "runtime/datastructures/Support_DsValue.h"

void DS_ResizeSlots(RValue** items, int32_t count)
{
    MemoryManager::ReAllocInto(items, static_cast<uint64_t>(count) * sizeof(RValue), __FILE__, __LINE__);
}

void DS_ReleaseSlots(RValue* items, int32_t from, int32_t to)
{
    for (int32_t i = from; i < to; ++i)
    {
        DS_Release(&items[i]);
        RValue_FromReal(&items[i], 0.0);
    }
}

void DS_CopySlots(RValue* dst, const RValue* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        RValue copy;
        // The copy is taken before the old slot is released, so a source that is this very slot,
        // or that the slot keeps alive, is still valid when read.
        RValue_CopyConstruct(&copy, &src[i]);
        DS_Release(&dst[i]);
        dst[i] = copy;
    }
}

void DS_StoreSlot(RValue* slot, const RValue* value, DS_GCProxy** proxy, int32_t dsKind, void* container)
{
    if (DS_IsGCVisible(value))
        DS_GCProxy_Ensure(proxy, dsKind, container);
    // The guard comes after the ensure call, so it sees a proxy made just now and not the earlier
    // null.
    DS_StoreGuard guard(*proxy);
    DS_CopySlots(slot, value, 1);
}

void DS_AssignStorage(RValue** items, int32_t* capacity, int32_t oldCapacity, const RValue* source,
                      int32_t sourceCapacity, bool sourceHasProxy, DS_GCProxy** proxy, int32_t dsKind,
                      void* container)
{
    // Slots that the resize drops are released first.
    DS_ReleaseSlots(*items, sourceCapacity, oldCapacity);
    // Going from 32 slots to 16, slots 16 to 31 are released by now; when growing, that loop ran
    // zero times.
    DS_ResizeSlots(items, sourceCapacity);
    *capacity = sourceCapacity;
    if (sourceHasProxy)
        DS_GCProxy_Ensure(proxy, dsKind, container);
    DS_StoreGuard guard(*proxy);
    DS_CopySlots(*items, source, sourceCapacity);
}

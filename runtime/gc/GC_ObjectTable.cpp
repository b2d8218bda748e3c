/*
 * Gives each registered object a slot in a growing table, taken from a stack of returned slots
 * first and from a scan for null entries when that runs out. A null entry is what marks a slot as
 * empty; the free-slot stack is only a shortcut and may hold outdated slots. Slots inside the
 * range being collected are not handed out.
 */
#include "runtime/gc/GC_ObjectTable.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_Generation.h"
#include "runtime/gc/GC_MarkStack.h"

#include <algorithm>
#include <cstring>

GC_ObjectTable g_GCObjectTable;

namespace
{
void PushFreeSlot(int32_t slot)
{
    GC_ObjectTable& t = g_GCObjectTable;
    if (t.freeCount == t.freeCapacity)
    {
        t.freeCapacity = std::max(16, t.freeCapacity * 2);
        MemoryManager::ReAllocInto(&t.freeSlots, sizeof(int32_t) * static_cast<uint64_t>(t.freeCapacity), __FILE__,
                                   __LINE__);
    }
    t.freeSlots[t.freeCount++] = slot;
}

// The table grows by half again plus the range being collected, so that
// objects made during a cycle always find slots outside that range.
void GrowIfFull()
{
    GC_ObjectTable& t = g_GCObjectTable;
    const int32_t rangeSize = g_GC.rangeEnd - g_GC.rangeStart;
    // With capacity 64 and a range of 20 slots, growth starts at 44 objects and gives (64 + 20) *
    // 3 / 2 = 126 slots.
    if (t.count < t.capacity - rangeSize)
        return;
    const int32_t old = t.capacity;
    const int32_t grown = std::max(64, (old + rangeSize) * 3 / 2);
    MemoryManager::ReAllocInto(&t.entries, sizeof(ZqObjectBase*) * static_cast<uint64_t>(grown), __FILE__, __LINE__);
    // The new tail must be null, because the scans and the free-slot test read null as empty.
    std::memset(static_cast<void*>(t.entries + old), 0, sizeof(ZqObjectBase*) * static_cast<size_t>(grown - old));
    t.capacity = grown;
    // Pushed from the top down, so that the lowest new slot is popped first.
    for (int32_t slot = grown - 1; slot >= old; --slot)
        PushFreeSlot(slot);
}

bool InRange(int32_t slot) { return slot >= g_GC.rangeStart && slot < g_GC.rangeEnd; }

int32_t ScanForNull(int32_t from, int32_t to)
{
    const GC_ObjectTable& t = g_GCObjectTable;
    for (int32_t slot = from; slot < to; ++slot)
        if (t.entries[slot] == nullptr)
            return slot;
    return -1;
}
} // namespace

int32_t GC_RegisterObject(ZqObjectBase* object)
{
    GrowIfFull();
    GC_ObjectTable& t = g_GCObjectTable;
    int32_t slot = -1;
    while (slot < 0 && t.freeCount > 0)
    {
        const int32_t candidate = t.freeSlots[--t.freeCount];
        // A popped slot can have been filled by GC_MoveObject meanwhile, so its entry is tested
        // again.
        if (!InRange(candidate) && t.entries[candidate] == nullptr)
            slot = candidate;
    }
    if (slot < 0)
    {
        // Below the range from the hint, then above it; a slot dropped
        // above is found again by the full scan.
        const bool noRange = g_GC.rangeEnd <= g_GC.rangeStart;
        // Without a range, the low part covers the whole table and the high part is empty.
        const int32_t lowEnd = noRange ? t.capacity : std::min(t.capacity, g_GC.rangeStart);
        const int32_t highStart = noRange ? t.capacity : g_GC.rangeEnd;
        slot = ScanForNull(t.scanHint, lowEnd);
        if (slot < 0)
            slot = ScanForNull(std::max(highStart, t.scanHint), t.capacity);
        // The hint may have skipped empty slots, so both parts are searched again from their
        // start.
        if (slot < 0)
            slot = ScanForNull(0, lowEnd);
        if (slot < 0)
            slot = ScanForNull(highStart, t.capacity);
        t.scanHint = slot + 1;
    }
    t.entries[slot] = object;
    ++t.count;
    ++t.registered;
    object->m_slot = slot;
    return slot;
}

void GC_RegisterNewObject(ZqObjectBase* object)
{
    // The slot has to exist before the generation's range can be widened to include it.
    GC_RegisterObject(object);
    object->m_serial = ZqObjectBase::NewSerial();
    object->m_birthCycle = g_GC.cycle;
    if (g_GC.enabled)
    {
        object->m_generation = g_GC.currentGeneration;
        GC_GenerationAddSlot(object->m_generation, object->m_slot);
    }
}

void GC_ReleaseSlot(ZqObjectBase* object)
{
    const int32_t slot = object->m_slot;
    // This comes before the slot test, so an object without a slot leaves the stack and the sets
    // too.
    if ((object->m_flags & OBJECT_FLAG_ON_MARK_STACK) != 0)
        GC_MarkStack_Forget(object);
    if ((object->m_flags & OBJECT_FLAG_REMEMBERED) != 0)
        GC_RemoveFromRememberedSets(object);
    if (slot < 0)
        return;
    GC_ObjectTable& t = g_GCObjectTable;
    object->m_slot = -1;
    // The entry is cleared only if it still names this object; another object's slot stays
    // untouched.
    if (slot >= t.capacity || t.entries[slot] != object)
        return;
    t.entries[slot] = nullptr;
    PushFreeSlot(slot);
    --t.count;
    t.scanHint = std::min(t.scanHint, slot);
}

void GC_MoveObject(ZqObjectBase* object, int32_t slot)
{
    GC_ObjectTable& t = g_GCObjectTable;
    // Cleared first, so that a move to the object's own slot keeps its entry. The count stays the
    // same.
    t.entries[object->m_slot] = nullptr;
    t.entries[slot] = object;
    object->m_slot = slot;
}

void GC_ClearFreeSlots()
{
    g_GCObjectTable.freeCount = 0;
}

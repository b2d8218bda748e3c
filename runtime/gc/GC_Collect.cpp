#include "base/console/Console.h"
#include "base/options/RunnerSettings.h"
#include "host/time/HostTime.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_DeferredList.h"
#include "runtime/gc/GC_Generation.h"
#include "runtime/gc/GC_MarkStack.h"
#include "runtime/gc/GC_ObjectTable.h"
#include "runtime/gc/GC_RootVisitors.h"
#include "runtime/gc/GC_Thread.h"
#include "runtime/objects/GCObjectContainer.h"

#include <algorithm>
#include <cstring>

GC_State g_GC;

namespace
{
std::vector<RefDynamicArrayOfRValue*> g_SweptArrays;

int32_t BitmapWords() { return (g_GCObjectTable.capacity + 31) / 32; }

bool IsMarked(int32_t slot) { return (g_GC.bitmap[slot >> 5] & (1u << (slot & 31))) != 0; }

void SizeBitmap(bool newCycle)
{
    const size_t words = static_cast<size_t>(BitmapWords());
    if (newCycle)
        g_GC.bitmap.assign(words, 0u);
    else
        g_GC.bitmap.resize(words, 0u);
}

void PushRoot(ZqObjectBase* object)
{
    if (object != nullptr)
        ZqObjectBase::AddToMarkStack(object, nullptr, true);
}

// The combined slot range of generations 0..n; with reset, those
// generations' ranges start over.
void CombinedSlotRange(int32_t n, bool reset, int32_t* lowest, int32_t* highest)
{
    *lowest = GC_NO_LOWEST_SLOT;
    *highest = -1;
    for (int32_t g = 0; g <= n; ++g)
    {
        GC_Generation& gen = GC_GetGeneration(g);
        *lowest = std::min(*lowest, gen.lowestSlot);
        *highest = std::max(*highest, gen.highestSlot);
        if (reset)
        {
            gen.lowestSlot = GC_NO_LOWEST_SLOT;
            gen.highestSlot = -1;
        }
    }
}

void StartCycle(int32_t n)
{
    ++g_GC.cycle;
    g_GC.collecting = n;
    GC_GetGeneration(n).traversalTime = 0;
    g_GC.cycleStart = GC_Now();
    int32_t lowest = 0;
    int32_t highest = 0;
    CombinedSlotRange(n, false, &lowest, &highest);
    g_GC.rangeStart = highest >= 0 ? lowest : 0;
    g_GC.rangeEnd = highest >= 0 ? highest + 1 : 0;
    GC_MarkStack_Clear();
    g_GC.cycleInProgress = 1;
    g_GC.markedCount = 0;
    g_GC.highestMarked = n;
    GC_BeginRootWalk(n);
}

std::vector<ZqObjectBase*>* s_rootList = nullptr;

void AddToRootList(ZqObjectBase* object)
{
    s_rootList->push_back(object);
}

// The visitors' objects join the generation's root list, in their order,
// and are pushed from it.
void PushGenerationRoots(int32_t n)
{
    std::vector<ZqObjectBase*>& roots = GC_GetGeneration(n).roots;
    roots.clear();
    s_rootList = &roots;
    for (int32_t i = 0; i < GC_RootVisitorCount(); ++i)
        GC_RootVisitorAt(i)(AddToRootList);
    s_rootList = nullptr;
    for (ZqObjectBase* object : roots)
        PushRoot(object);
}

void UpdateMinimumWork()
{
    const int32_t now = g_GCObjectTable.count;
    if (g_GC.previousObjectCount >= 0)
        g_GC.minimumWork = static_cast<float>(std::max(0, now - g_GC.previousObjectCount)) * 3.0f * 0.02f +
                           (1.0f - 0.02f) * g_GC.minimumWork;
    g_GC.previousObjectCount = now;
}

// Marking an array queues each of its elements, which takes time in
// proportion to its length. Before a long array an unforced slice checks that
// the time the array is expected to take still fits the budget; the
// expectation follows the cost per element measured on long arrays so far.
constexpr int32_t kLongArray = 256;
double s_markNanosPerElement = 20.0;

int32_t ElementsToQueue(const ZqObjectBase* object)
{
    return object->m_objectKind == OBJECT_KIND_ARRAY ? static_cast<const RefDynamicArrayOfRValue*>(object)->Length()
                                                     : 0;
}

bool FitsBeforeDeadline(int32_t elements, int64_t deadline)
{
    return GC_Now() + static_cast<int64_t>(elements * s_markNanosPerElement / 1000.0) <= deadline;
}

void MarkEntry(const GC_MarkEntry& entry, int32_t elements)
{
    if (entry.checked)
        entry.object->m_flags &= ~OBJECT_FLAG_ON_MARK_STACK;
    g_GC.forceMark = entry.forced;
    const int64_t start = elements >= kLongArray ? HostTime_Counter() : 0;
    const bool marked = entry.object->MarkForGC(g_GC.bitmap.data(), static_cast<int32_t>(g_GC.bitmap.size()));
    if (elements >= kLongArray && marked)
    {
        const double perElement = static_cast<double>(HostTime_Counter() - start) / elements;
        s_markNanosPerElement += (perElement - s_markNanosPerElement) / 8.0;
    }
}

// The roots of the cycle's remembered set go onto the stack a few at a
// time, whenever it runs empty; false once none is left.
bool PushMoreRoots()
{
    constexpr int32_t kRootsPerRefill = 16;
    ZqObjectBase* roots[kRootsPerRefill];
    const int32_t count = GC_NextRoots(roots, kRootsPerRefill);
    for (int32_t i = 0; i < count; ++i)
        PushRoot(roots[i]);
    return count > 0;
}

// Marks until the stack is empty and every root was pushed (true) or,
// unless forced, the deadline has passed (false): the clock is read after
// every 8 objects marked, after every 64 references passed over (their
// objects were marked already or are older than the generations being
// marked) and after every refill of roots. A long array that would end the
// slice past its deadline waits for the next slice, unless nothing was
// marked yet.
bool DrainMarkStack(bool forced, int64_t deadline)
{
    constexpr int32_t kMarkedPerClockRead = 8;
    constexpr int32_t kPassedPerClockRead = 64;
    int32_t done = 0;
    int32_t passed = 0;
    GC_MarkEntry entry;
    for (;;)
    {
        const bool mayStop = !forced && static_cast<float>(done) >= g_GC.minimumWork;
        if (!GC_MarkStack_Pop(&entry))
        {
            if (!PushMoreRoots())
                return true;
            if (mayStop && GC_Now() > deadline)
                return false;
            continue;
        }
        if (entry.object == nullptr || !(entry.checked || GC_MarkStack_Unmarked(entry.object)))
        {
            if (mayStop && ++passed % kPassedPerClockRead == 0 && GC_Now() > deadline)
                return false;
            continue;
        }
        const int32_t elements = ElementsToQueue(entry.object);
        if (mayStop && done > 0 && elements >= kLongArray && !FitsBeforeDeadline(elements, deadline))
        {
            if (entry.checked)
                GC_MarkStack_Push(entry.object, entry.forced);
            else
                GC_MarkStack_PushReference(entry.object);
            return false;
        }
        MarkEntry(entry, elements);
        ++done;
        if (mayStop && done % kMarkedPerClockRead == 0 && GC_Now() > deadline)
            return false;
    }
}

void EndCycle()
{
    GC_EndRootWalk();
    g_GC.cycleInProgress = 0;
    g_GC.phase = GC_PHASE_MARKING;
    g_GC.rangeStart = 0;
    g_GC.rangeEnd = 0;
}

// The slices of the dispose step, the sweep and compaction read the clock
// every so many slots: sweeping a slot may release an object, compacting one
// moves at most a pointer. Swept arrays are deleted, and remembered-set
// entries moved up, so many between clock reads. Before the clock may stop
// them, these parts do work in proportion to the objects made since the
// previous slice (the sweep releasing twice as many, the move of the
// remembered sets moving twice as many entries, the others looking at
// sixteen times as many slots), so that the collector keeps up with a
// program that makes garbage faster than one budget per frame could release.
constexpr int32_t kSweepSlotsPerClockRead = 32;
constexpr int32_t kArraysPerClockRead = 8;
constexpr int32_t kRememberedPerClockRead = 16;
constexpr int32_t kCompactSlotsPerClockRead = 64;
constexpr int32_t kCompactPrefetchAhead = 8;
constexpr int64_t kSweepReleasesPerNewObject = 2;
constexpr int64_t kRememberedPerNewObject = 2;
constexpr int64_t kSlotsPerNewObject = 16;

bool PastDeadline(bool forced, int64_t done, int64_t minimum, int32_t looked, int32_t every, int64_t deadline)
{
    return !forced && done >= minimum && looked % every == every - 1 && GC_Now() > deadline;
}

// Whether the 32 slots from slot on are all marked (the walks over the
// range pass over them as one).
bool WordMarked(int32_t slot, int32_t end)
{
    return (slot & 31) == 0 && slot + 32 <= end && g_GC.bitmap[slot >> 5] == 0xFFFFFFFFu;
}

// Calls "@@Dispose@@" on the unreachable objects that have one and were not
// disposed yet, on from the dispose slot; false when the deadline came
// first (the next slice continues).
bool ContinueDispose(int32_t n, bool forced, int64_t deadline)
{
    if (Code_Variable_Find_Slot_From_Name("@@Dispose@@") < 0)
        return true;
    const int32_t end = std::min(g_GC.rangeEnd, g_GCObjectTable.capacity);
    for (int32_t slot = g_GC.disposeSlot, looked = 0; slot < end; ++slot, ++looked)
    {
        if (PastDeadline(forced, looked, kSlotsPerNewObject * g_GC.createdSinceSlice, looked, kSweepSlotsPerClockRead,
                         deadline))
        {
            g_GC.disposeSlot = slot;
            return false;
        }
        if (WordMarked(slot, end))
        {
            slot += 31;
            continue;
        }
        ZqObjectBase* object = g_GCObjectTable.entries[slot];
        if (object == nullptr || IsMarked(slot) || object->m_generation > n ||
            (object->m_flags & OBJECT_FLAG_DISPOSED) != 0)
            continue;
        RValue* method = object->FindDisposeMethod();
        if (method == nullptr)
            continue;
        RValue result = {};
        RValue_InitUnset(&result);
        Method_Call(object, &result, method, 0, nullptr);
        RValue_Destroy(&result);
        object->m_flags |= OBJECT_FLAG_DISPOSED;
        g_GC.disposedAny = true;
    }
    g_GC.disposeSlot = end;
    return true;
}

void SweepObject(ZqObjectBase* object, int32_t slot)
{
    if (object->m_slot != slot && g_pMainConsole != nullptr)
        g_pMainConsole->Output("Entry in wrong slot - entry = %d, actual = %d\n", object->m_slot, slot);
    if (g_GC.threadActive)
    {
        GC_ReleaseSlot(object);
        object->DetachWeakRefs();
        GC_ThreadDeadList().push_back(object);
    }
    else if (object->m_objectKind == OBJECT_KIND_ARRAY)
    {
        // Dead objects swept later may still drop references to this array:
        // its contents go now, the record after the sweep.
        GC_ReleaseSlot(object);
        object->DetachWeakRefs();
        static_cast<RefDynamicArrayOfRValue*>(object)->ReleaseElements();
        object->FreeContents(false);
        g_SweptArrays.push_back(static_cast<RefDynamicArrayOfRValue*>(object));
    }
    else
    {
        object->ReleaseToPool(false);
    }
}

// Deletes the arrays swept; false when the deadline came first.
bool DeleteSweptArrays(bool forced, int64_t deadline, int64_t minimum, int64_t* released)
{
    for (int32_t deleted = 0; !g_SweptArrays.empty(); ++deleted)
    {
        if (PastDeadline(forced, *released, minimum, deleted, kArraysPerClockRead, deadline))
            return false;
        delete g_SweptArrays.back();
        g_SweptArrays.pop_back();
        ++*released;
    }
    return true;
}

// Sweeps on from the sweep slot; false when the deadline came first (the
// next slice continues). Arrays swept are deleted once every slot is swept.
bool ContinueSweep(int32_t n, bool forced, int64_t deadline)
{
    const int32_t end = std::min(g_GC.rangeEnd, g_GCObjectTable.capacity);
    const int64_t minimum = kSweepReleasesPerNewObject * g_GC.createdSinceSlice;
    int64_t released = 0;
    for (int32_t slot = g_GC.sweepSlot, looked = 0; slot < end; ++slot, ++looked)
    {
        if (PastDeadline(forced, released, minimum, looked, kSweepSlotsPerClockRead, deadline))
        {
            g_GC.sweepSlot = slot;
            return false;
        }
        if (WordMarked(slot, end))
        {
            slot += 31;
            continue;
        }
        ZqObjectBase* object = g_GCObjectTable.entries[slot];
        if (object == nullptr || IsMarked(slot) || object->m_generation > n)
            continue;
        SweepObject(object, slot);
        ++g_GC.sweptCount;
        ++released;
    }
    g_GC.sweepSlot = end;
    if (!DeleteSweptArrays(forced, deadline, minimum, &released))
        return false;
    if (g_GC.threadActive)
    {
        if (!GC_ThreadDeadList().empty())
            GC_ThreadHandOver();
        else
            g_GC.collectionTime = 0;
    }
    return true;
}

// The entries of each promoted generation go up with it, from generation
// n - 2 down to 0. An entry whose object was not promoted (made while the
// cycle ran) stays where it is as well: it is still a root of its own
// generation's collections. False when the deadline came first.
bool ContinueMovingRemembered(bool forced, int64_t deadline)
{
    const int64_t minimum = kRememberedPerNewObject * g_GC.createdSinceSlice;
    int64_t moved = 0;
    for (; g_GC.movingGeneration >= 0; --g_GC.movingGeneration)
    {
        while (!GC_MoveRememberedUp(g_GC.movingGeneration, kRememberedPerClockRead))
        {
            moved += kRememberedPerClockRead;
            if (PastDeadline(forced, moved, minimum, 0, 1, deadline))
                return false;
        }
    }
    return true;
}

// Survivors of generations below n - 1 move up one generation, and every
// object of the collected generations slides down into the lowest free
// slots. The generations' slot ranges start over and grow back as objects
// are placed; new objects stay out of the slots being compacted until the
// compaction ends.
void StartCompaction(int32_t n)
{
    int32_t lowest = 0;
    int32_t highest = 0;
    CombinedSlotRange(n, true, &lowest, &highest);
    g_GC.phase = GC_PHASE_COMPACTING;
    g_GC.compactSlot = lowest;
    g_GC.compactCursor = lowest;
    g_GC.compactEnd = std::min(highest, g_GCObjectTable.capacity - 1);
    if (g_GC.compactEnd >= lowest)
    {
        g_GC.rangeStart = std::min(g_GC.rangeStart, lowest);
        g_GC.rangeEnd = std::max(g_GC.rangeEnd, g_GC.compactEnd + 1);
    }
}

// Compacts on from the compaction slot; false when the deadline came first.
bool ContinueCompaction(int32_t n, bool forced, int64_t deadline)
{
    ZqObjectBase** entries = g_GCObjectTable.entries;
    int32_t cursor = g_GC.compactCursor;
    for (int32_t m = g_GC.compactSlot, looked = 0; m <= g_GC.compactEnd; ++m, ++looked)
    {
        if (PastDeadline(forced, looked, kSlotsPerNewObject * g_GC.createdSinceSlice, looked,
                         kCompactSlotsPerClockRead, deadline))
        {
            g_GC.compactSlot = m;
            g_GC.compactCursor = cursor;
            return false;
        }
        // Each slot's object lies elsewhere in memory: fetching a few ahead
        // overlaps the cache misses of reading their generations.
        if (m + kCompactPrefetchAhead <= g_GC.compactEnd && entries[m + kCompactPrefetchAhead] != nullptr)
            __builtin_prefetch(entries[m + kCompactPrefetchAhead]);
        ZqObjectBase* object = entries[m];
        if (object == nullptr)
            continue;
        if (object->m_generation < n - 1)
            ++object->m_generation;
        while (cursor < m && entries[cursor] != nullptr)
            ++cursor;
        if (cursor < m)
            GC_MoveObject(object, cursor);
        GC_GenerationAddSlot(object->m_generation, object->m_slot);
    }
    GC_ClearFreeSlots();
    const bool anyObject = g_GC.compactEnd >= 0;
    if (anyObject)
        g_GCObjectTable.scanHint = std::min(g_GCObjectTable.scanHint, cursor);
    return true;
}

void RecordStatistics(int32_t n, int32_t frame, int32_t collected)
{
    GC_Generation& gen = GC_GetGeneration(n);
    const int32_t marked = g_GC.markedCount;
    if (gen.lastCollectionFrame == -1)
    {
        gen.firstCollectedCount = collected;
        gen.decisionMarkedCount = marked;
    }
    else if (frame > gen.lastCollectionFrame + 1)
    {
        for (int32_t k = n + 1; k < GC_GENERATION_COUNT; ++k)
        {
            if (GC_GetGeneration(k).lastCollectionFrame > gen.lastCollectionFrame)
            {
                gen.decisionMarkedCount = marked;
                gen.survivalFactor = marked == 0 ? 4096.0f : static_cast<float>(collected) / static_cast<float>(marked);
            }
        }
    }
    gen.lastCollectionFrame = frame;
    gen.objectsTouched = marked;
    gen.objectsCollected = collected;
    gen.traversalTime += GC_Now() - g_GC.cycleStart;
    EndCycle();
    g_GC.statsValid = true;
}

// The generation count of the next collection, from the statistics of the
// collection of g just finished.
int32_t DecideNext(int32_t g)
{
    GC_Generation& gen = GC_GetGeneration(g);
    if (gen.decisionMarkedCount == 0)
        return 0;
    if (gen.objectsTouched <= 200 && gen.traversalTime <= 500)
        return 0;
    bool escalate = false;
    const int32_t divisor = gen.decisionMarkedCount - gen.firstCollectedCount;
    const float ratio =
        divisor > 0 ? static_cast<float>(gen.objectsTouched - gen.objectsCollected) / static_cast<float>(divisor) : 0.0f;
    if (ratio > 2.0f)
    {
        escalate = true;
    }
    else if (g < 3 && gen.objectsTouched > 0)
    {
        const float f = gen.survivalFactor;
        if (f == 0.0f)
        {
            escalate = true;
        }
        else if (f > 0.0f)
        {
            const float x = static_cast<float>(gen.objectsCollected) / static_cast<float>(gen.objectsTouched);
            escalate = x < 4.0f && x / f < 0.5f;
        }
        gen.survivalFactor = f * 1.1f;
    }
    if (!escalate && (g == 1 || g == 2))
    {
        const int64_t younger = GC_GetGeneration(g - 1).traversalTime;
        escalate = younger > 0 && static_cast<double>(gen.traversalTime) / static_cast<double>(younger) > 2.0;
    }
    if (!escalate)
        return 0;
    int32_t next = g + 1;
    if (next >= 4)
    {
        next = 3;
        GC_GetGeneration(3).decisionMarkedCount = GC_GetGeneration(3).objectsTouched;
    }
    return next;
}

void DrainThreadAndLists()
{
    GC_ThreadWait();
    GC_ProcessDeferred();
}
} // namespace

int64_t GC_Now() { return HostTime_Counter() / 1000; }

namespace
{
// The time of the slice so far counts as traversal time; the cycle goes on
// in the next slice.
void PauseCycle(int32_t n)
{
    GC_GetGeneration(n).traversalTime += GC_Now() - g_GC.cycleStart;
    g_GC.cycleStart = GC_Now();
}

// What the collector thread handed back goes back, so many values or cells
// between clock reads and, before the clock may stop it, twice as many as
// objects were made since the previous slice; false when the deadline came
// first.
bool DrainDeferred(bool forced, int64_t deadline)
{
    constexpr int32_t kDeferredPerClockRead = 32;
    if (forced)
    {
        DrainThreadAndLists();
        return true;
    }
    const int64_t minimum = kSweepReleasesPerNewObject * g_GC.createdSinceSlice;
    for (int64_t done = kDeferredPerClockRead; !GC_ProcessDeferredSome(kDeferredPerClockRead);
         done += kDeferredPerClockRead)
        if (PastDeadline(false, done, minimum, 0, 1, deadline))
            return false;
    return true;
}

// Marks on; true when marking is complete and the dispose step may begin.
bool FinishMarking(int32_t n, bool forced, int64_t deadline)
{
    PushGenerationRoots(n);
    UpdateMinimumWork();
    if (!DrainMarkStack(forced, deadline))
    {
        PauseCycle(n);
        return false;
    }
    GC_EndRootWalk();
    if (g_GC.threadActive)
    {
        if (!forced && GC_ThreadBusy())
            return false;
        if (!DrainDeferred(forced, deadline))
        {
            PauseCycle(n);
            return false;
        }
    }
    g_GC.threadActive = g_GC.threadSwitch && GC_ThreadRunning();
    g_GC.highestMarked = 5;
    g_GC.phase = GC_PHASE_DISPOSING;
    g_GC.disposeSlot = g_GC.rangeStart;
    g_GC.disposedAny = false;
    return true;
}

// A forced collection cancels marking in progress; a cycle that has begun to
// release objects finishes first, so that no object is left outside its
// generation's slot range.
void FinishOrCancelCycle()
{
    if (g_GC.phase == GC_PHASE_MARKING)
        EndCycle();
    else
        GCCollect(g_GC.collecting, g_GC.frame, true);
}
} // namespace

void GCCollect(int32_t n, int32_t frame, bool forced)
{
    // The budget counts from the start of the pass: clearing the bitmap for
    // a new cycle is part of its first slice.
    const int64_t deadline = GC_Now() + g_GC.targetTime;
    const bool newCycle = g_GC.cycleInProgress == 0;
    SizeBitmap(newCycle);
    if (newCycle)
    {
        if (n > 4)
            return;
        StartCycle(n);
    }
    n = g_GC.collecting;
    g_GC.createdSinceSlice = static_cast<int64_t>(g_GCObjectTable.registered - g_GC.registeredBefore);
    g_GC.registeredBefore = g_GCObjectTable.registered;
    if (g_GC.phase == GC_PHASE_MARKING && !FinishMarking(n, forced, deadline))
        return;
    if (g_GC.phase == GC_PHASE_DISPOSING)
    {
        if (!ContinueDispose(n, forced, deadline))
        {
            PauseCycle(n);
            return;
        }
        // A cycle whose dispose methods ran ends here.
        if (g_GC.disposedAny)
        {
            EndCycle();
            return;
        }
        g_GC.phase = GC_PHASE_SWEEPING;
        g_GC.sweepSlot = g_GC.rangeStart;
        g_GC.sweptCount = 0;
    }
    if (g_GC.phase == GC_PHASE_SWEEPING)
    {
        if (!ContinueSweep(n, forced, deadline))
        {
            PauseCycle(n);
            return;
        }
        if (n <= 1)
        {
            RecordStatistics(n, frame, g_GC.sweptCount);
            return;
        }
        g_GC.phase = GC_PHASE_MOVING_REMEMBERED;
        g_GC.movingGeneration = n - 2;
    }
    if (g_GC.phase == GC_PHASE_MOVING_REMEMBERED)
    {
        if (!ContinueMovingRemembered(forced, deadline))
        {
            PauseCycle(n);
            return;
        }
        StartCompaction(n);
    }
    if (!ContinueCompaction(n, forced, deadline))
    {
        PauseCycle(n);
        return;
    }
    RecordStatistics(n, frame, g_GC.sweptCount);
}

void GC_Collect(int32_t generations)
{
    g_GC.statsValid = false;
    if (!g_GC.enabled || (g_RunnerSettings.gcEnabled == 0 && !g_GC.requested))
        return;
    const bool forced = g_GC.requested || generations >= 0;
    if (forced && g_GC.cycleInProgress != 0)
        FinishOrCancelCycle();
    g_GC.requested = false;
    if (g_GC.cycleInProgress == 0)
    {
        if (generations >= 0)
            g_GC.generationsToCollect = generations;
        for (int32_t g = 0; g < g_GC.generationsToCollect && g < GC_GENERATION_COUNT; ++g)
            GC_ShrinkRemembered(g);
    }
    GCCollect(g_GC.generationsToCollect, g_GC.frame, forced);
    if (g_GC.cycleInProgress != 0)
        return;
    const int32_t collected = std::min(g_GC.generationsToCollect, GC_GENERATION_COUNT - 1);
    g_GC.generationsCollected = collected;
    g_GC.generationsToCollect = DecideNext(collected);
    ++g_GC.frame;
}

void GC_CollectAll()
{
    if (!g_GC.enabled || g_RunnerSettings.headless != 0)
        return;
    const uint8_t automatic = g_RunnerSettings.gcEnabled;
    g_RunnerSettings.gcEnabled = 1;
    GC_Collect(4);
    if (g_GC.threadActive)
        DrainThreadAndLists();
    g_RunnerSettings.gcEnabled = automatic;
}

bool GC_PromotionUnderway()
{
    return g_GC.cycleInProgress != 0 &&
           (g_GC.phase == GC_PHASE_MOVING_REMEMBERED || g_GC.phase == GC_PHASE_COMPACTING);
}

// Compaction promotes the objects below generation n - 1 in the slots it has
// still to look at; before it starts, every one of them.
int32_t GC_GenerationAfterCycle(const ZqObjectBase* object)
{
    const int32_t generation = object->m_generation;
    if (!GC_PromotionUnderway() || generation >= g_GC.collecting - 1)
        return generation;
    if (g_GC.phase == GC_PHASE_COMPACTING && (object->m_slot < g_GC.compactSlot || object->m_slot > g_GC.compactEnd))
        return generation;
    return generation + 1;
}

void GC_RequestCollection()
{
    g_GC.requested = true;
    g_GC.generationsToCollect = 3;
}

void GC_SetCurrentGeneration(int32_t generation) { g_GC.currentGeneration = generation; }

int32_t GC_CurrentGeneration() { return g_GC.currentGeneration; }

void GC_AddRoot(ZqObjectBase* object)
{
    // Every generation's set, not only those up to the object's own: a
    // collection takes its roots from the set of the oldest generation it
    // collects, and a young object promoted to generation 3 would otherwise
    // be no root of a full collection.
    for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g)
        GC_Remember(g, object);
}

void GC_Shutdown()
{
    if (!g_GC.enabled)
        return;
    DrainThreadAndLists();
    if (g_GC.cycleInProgress != 0)
        FinishOrCancelCycle();
    GC_MarkStack_Clear();
    // The shared objects are let go, so the final collection frees them.
    g_pGCRootContainer = nullptr;
    g_pGlobalScopeObject = nullptr;
    JS_ForgetSharedObjects();
}

void GC_ResetGenerations()
{
    DrainThreadAndLists();
    GC_StopThread();
    g_GC.generationsToCollect = 0;
    g_GC.frame = 0;
    for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g)
        GC_ResetGeneration(g);
}

bool GC_GetStats(GC_Stats* out)
{
    if (!g_GC.statsValid)
        return false;
    const GC_Generation& gen = GC_GetGeneration(g_GC.generationsCollected);
    out->objectsTouched = gen.objectsTouched;
    out->objectsCollected = gen.objectsCollected;
    out->traversalTime = gen.traversalTime;
    out->collectionTime = g_GC.collectionTime;
    out->collectorFrame = g_GC.frame;
    out->generationsCollected = g_GC.generationsCollected;
    std::memset(out->objectsPerGeneration, 0, sizeof(out->objectsPerGeneration));
    for (int32_t slot = 0; slot < g_GCObjectTable.capacity; ++slot)
        if (const ZqObjectBase* object = g_GCObjectTable.entries[slot])
            ++out->objectsPerGeneration[std::clamp(object->m_generation, 0, GC_GENERATION_COUNT - 1)];
    return true;
}

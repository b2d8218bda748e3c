#include "runtime/gc/GC_Generation.h"

#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr int kRememberedCapacity = 16;

// Never destroyed: objects released during static destruction still leave
// the remembered sets.
GC_Generation* const g_Generations = new GC_Generation[GC_GENERATION_COUNT];

// A copy or a taken-out remembered set, visited a few entries at a time
// across slices. Nothing is inserted into it, and an object released
// meanwhile only has its value cleared, so the entries keep their places.
struct SetWalk
{
    RememberedSet* set = new RememberedSet(kRememberedCapacity);
    int32_t cursor = 0;
    bool active = false;
};

// Never destroyed, as the generations. Between moves, the move walk's set is
// empty: it is the one a generation gets when its own is taken out.
SetWalk& g_RootWalk = *new SetWalk();
SetWalk& g_MoveWalk = *new SetWalk();

// The next live entries of the walk; their objects are fetched meanwhile,
// so that the caller finds them in the cache.
int32_t TakeEntries(SetWalk& walk, ZqObjectBase** out, int32_t max)
{
    int32_t taken = 0;
    const int32_t capacity = walk.set->Capacity();
    for (; taken < max && walk.cursor < capacity; ++walk.cursor)
    {
        const RememberedSet::Element& e = walk.set->ElementAt(walk.cursor);
        if (e.hash == 0 || e.value == nullptr)
            continue;
        __builtin_prefetch(e.value, 1);
        out[taken++] = e.value;
    }
    return taken;
}

void ForgetInWalk(SetWalk& walk, ZqObjectBase* object)
{
    if (!walk.active)
        return;
    if (ZqObjectBase** value = walk.set->FindValue(object))
        *value = nullptr;
}

void EndMoveWalk()
{
    if (!g_MoveWalk.active)
        return;
    g_MoveWalk.active = false;
    g_MoveWalk.set->Clear();
}

int SmallestPowerOfTwoAtLeast(int value)
{
    int capacity = 1;
    while (capacity < value)
        capacity *= 2;
    return capacity;
}
} // namespace

GC_Generation::GC_Generation() : remembered(new RememberedSet(kRememberedCapacity)) {}


GC_Generation& GC_GetGeneration(int32_t generation) { return g_Generations[generation]; }

void GC_GenerationAddSlot(int32_t generation, int32_t slot)
{
    GC_Generation& g = g_Generations[std::clamp(generation, 0, GC_GENERATION_COUNT - 1)];
    g.lowestSlot = std::min(g.lowestSlot, slot);
    g.highestSlot = std::max(g.highestSlot, slot);
}

void GC_Remember(int32_t generation, ZqObjectBase* object)
{
    object->m_flags |= OBJECT_FLAG_REMEMBERED;
    g_Generations[std::clamp(generation, 0, GC_GENERATION_COUNT - 1)].remembered->Insert(object, object);
}

void GC_RemoveFromRememberedSets(ZqObjectBase* object)
{
    // Every set, not only those up to its generation: a set moved up by a
    // collection may hold an object above its own generation, and a stale
    // entry would outlive the object.
    for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g)
        g_Generations[g].remembered->Delete(object);
    ForgetInWalk(g_RootWalk, object);
    ForgetInWalk(g_MoveWalk, object);
    object->m_flags &= ~OBJECT_FLAG_REMEMBERED;
}

void GC_BeginRootWalk(int32_t generation)
{
    g_RootWalk.set->CopyFrom(*g_Generations[generation].remembered);
    g_RootWalk.cursor = 0;
    g_RootWalk.active = true;
}

int32_t GC_NextRoots(ZqObjectBase** out, int32_t max)
{
    return g_RootWalk.active ? TakeEntries(g_RootWalk, out, max) : 0;
}

void GC_EndRootWalk() { g_RootWalk.active = false; }

bool GC_MoveRememberedUp(int32_t generation, int32_t count)
{
    constexpr int32_t kBatch = 16;
    SetWalk& walk = g_MoveWalk;
    if (!walk.active)
    {
        // The taken set and the walk's empty one trade places.
        GC_Generation& gen = g_Generations[generation];
        std::swap(walk.set, gen.remembered);
        if (gen.remembered->Capacity() != walk.set->Capacity())
            gen.remembered->Rebuild(walk.set->Capacity());
        walk.cursor = 0;
        walk.active = true;
    }
    ZqObjectBase* objects[kBatch];
    for (int32_t moved = 0; moved < count;)
    {
        const int32_t taken = TakeEntries(walk, objects, std::min(kBatch, count - moved));
        if (taken == 0)
        {
            EndMoveWalk();
            return true;
        }
        for (int32_t i = 0; i < taken; ++i)
        {
            GC_Remember(generation + 1, objects[i]);
            if (objects[i]->m_generation <= generation)
                GC_Remember(generation, objects[i]);
        }
        moved += taken;
    }
    return false;
}

void GC_ShrinkRemembered(int32_t generation)
{
    RememberedSet* set = g_Generations[generation].remembered;
    if (set->Capacity() <= kRememberedCapacity || set->Count() * 16 >= set->Capacity())
        return;
    const int wanted = SmallestPowerOfTwoAtLeast(
        std::max(kRememberedCapacity, static_cast<int>(static_cast<float>(set->Count()) * 1.6666666f)));
    if (wanted <= set->Capacity())
        set->Rebuild(wanted);
}

void GC_ResetGeneration(int32_t generation)
{
    GC_EndRootWalk();
    EndMoveWalk();
    GC_Generation& g = g_Generations[generation];
    g.remembered->Init();
    g.roots.clear();
    g.lowestSlot = GC_NO_LOWEST_SLOT;
    g.highestSlot = -1;
    g.lastCollectionFrame = -1;
    g.decisionMarkedCount = 0;
    g.firstCollectedCount = 0;
    g.objectsTouched = 0;
    g.objectsCollected = 0;
    g.survivalFactor = 4096.0f;
    g.traversalTime = 0;
}

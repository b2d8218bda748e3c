#include "runtime/GC/GC_Generation.h"

#include "runtime/Code/ZqObjectBase.h"
#include "runtime/GC/GC_Collector.h"

#include <algorithm>

namespace
{
constexpr int kRememberedCapacity = 16;

// Never destroyed: objects released during static destruction still leave
// the remembered sets.
GC_Generation* const g_Generations = new GC_Generation[GC_GENERATION_COUNT];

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
    object->m_flags &= ~OBJECT_FLAG_REMEMBERED;
}

void GC_ClearRemembered(int32_t generation) { g_Generations[generation].remembered->Init(); }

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

#include "runtime/gc/GC_WriteBarrier.h"

#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_Generation.h"

namespace
{
// V could be swept by the cycle in progress unless something marks it.
bool AtRiskInCycle(const ZqObjectBase* object)
{
    return g_GC.cycleInProgress != 0 && object->m_slot >= g_GC.rangeStart && object->m_slot < g_GC.rangeEnd &&
           object->m_markStamp != g_GC.cycle && object->m_generation <= g_GC.collecting;
}

bool OutsideRange(const ZqObjectBase* object)
{
    return object->m_slot < g_GC.rangeStart || object->m_slot >= g_GC.rangeEnd;
}

// An object of generation v referenced by a container of the older
// generation c becomes a root of v's collections, the container one of
// the generations in between.
void RememberOlderToYounger(ZqObjectBase* container, ZqObjectBase* object, int32_t v, int32_t c)
{
    if (v >= c)
        return;
    GC_Remember(v, object);
    for (int32_t g = v + 1; g < c; ++g)
        GC_Remember(g, container);
}

void RecordForCurrentGenerations(ZqObjectBase* container, ZqObjectBase* object)
{
    bool pushed = false;
    // A container that marking has already passed (or never scans) will not
    // report the object: queue it now.
    if (AtRiskInCycle(object) && (container->m_markStamp == g_GC.cycle || OutsideRange(container)))
    {
        ZqObjectBase::AddToMarkStack(object, container, false);
        pushed = true;
    }
    // An object made while a cycle runs may stay behind when the cycle
    // promotes the survivors of its generation, the container among them:
    // the reference would then run from an older generation to a younger
    // one unseen. Remembering the object now keeps it a root of its
    // generation's collections.
    if (object->m_generation == container->m_generation && object->m_birthCycle == g_GC.cycle &&
        g_GC.cycleInProgress != 0 && container->m_birthCycle != g_GC.cycle)
    {
        GC_Remember(object->m_generation, object);
        return;
    }
    if (object->m_generation >= container->m_generation)
        return;
    if (!pushed && AtRiskInCycle(object))
        ZqObjectBase::AddToMarkStack(object, container, false);
    RememberOlderToYounger(container, object, object->m_generation, container->m_generation);
}
} // namespace

void GC_RecordReference(ZqObjectBase* container, ZqObjectBase* object)
{
    RecordForCurrentGenerations(container, object);
    // Once a cycle has begun to move its remembered sets up, a reference
    // recorded now is not moved with them, and the cycle may still promote
    // either end of it: it must hold for the generations they will have.
    if (GC_PromotionUnderway())
        RememberOlderToYounger(container, object, GC_GenerationAfterCycle(object), GC_GenerationAfterCycle(container));
}

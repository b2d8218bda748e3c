#include "runtime/Code/GC_WriteBarrier.h"

#include "runtime/Code/ZqObjectBase.h"
#include "runtime/GC/GC_Collector.h"
#include "runtime/GC/GC_Generation.h"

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
} // namespace

void GC_RecordReference(ZqObjectBase* container, ZqObjectBase* object)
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
    // An older object now references a younger one: the younger one becomes
    // a root of its generation's collections, the container one of the
    // generations in between.
    GC_Remember(object->m_generation, object);
    if (!pushed && AtRiskInCycle(object))
        ZqObjectBase::AddToMarkStack(object, container, false);
    for (int32_t g = object->m_generation + 1; g < container->m_generation; ++g)
        GC_Remember(g, container);
}

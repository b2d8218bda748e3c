// Records that a container object now references another object, so that a
// collection of the younger generation sees the reference.
#pragma once

#include "runtime/gc/GC_Collector.h"

class ZqObjectBase;

void GC_RecordReference(ZqObjectBase* container, ZqObjectBase* object);
// Only while the collector is enabled and both are objects.
inline void GC_WriteBarrier(ZqObjectBase* container, ZqObjectBase* object)
{
    if (g_GC.enabled && container != nullptr && object != nullptr)
        GC_RecordReference(container, object);
}

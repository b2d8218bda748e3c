// For tests that run real collections in an executable whose other tests
// hold objects the collector cannot see: every object registered so far is
// put into a container rooted in every generation, so a collection frees
// only what the test made after it.
#pragma once

#include "runtime/Code/GC_WriteBarrier.h"
#include "runtime/GC/GC_Collector.h"
#include "runtime/GC/GC_ObjectTable.h"
#include "runtime/Object/GCObjectContainer.h"

// Call with the current generation set to the oldest one, so that the
// keeper is a root of every collection.
inline GCObjectContainer* Collector_KeepEverythingAlive()
{
    auto* keeper = new GCObjectContainer();
    for (int32_t slot = 0; slot < g_GCObjectTable.capacity; ++slot)
        if (ZqObjectBase* object = g_GCObjectTable.entries[slot]; object != nullptr && object != keeper)
        {
            keeper->m_pObjects->Insert(object, object);
            GC_WriteBarrier(keeper, object);
        }
    GC_AddRoot(keeper);
    return keeper;
}

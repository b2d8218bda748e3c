// For tests that run real collections in an executable whose other tests
// hold objects the collector cannot see: every object registered so far is
// put into a container rooted in every generation, so a collection frees
// only what the test made after it.
#pragma once

#include "base/options/RunnerSettings.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_ObjectTable.h"
#include "runtime/objects/GCObjectContainer.h"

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

// For one test: the collector enabled, everything made so far kept alive,
// and a fresh root container for what the test roots; all restored when
// the scope ends.
class ScopedCollectorRoots
{
public:
    ScopedCollectorRoots()
        : m_savedAuto(g_RunnerSettings.gcEnabled),
          m_savedRoot(g_pGCRootContainer),
          m_savedGeneration(GC_CurrentGeneration())
    {
        g_RunnerSettings.gcEnabled = 1;
        // The roots are of the oldest generation, so that every collection starts from them.
        GC_SetCurrentGeneration(4);
        Collector_KeepEverythingAlive();
        auto* root = new GCObjectContainer();
        GC_AddRoot(root);
        g_pGCRootContainer = root;
        GC_SetCurrentGeneration(0);
    }

    ~ScopedCollectorRoots()
    {
        g_pGCRootContainer = m_savedRoot;
        g_RunnerSettings.gcEnabled = m_savedAuto;
        GC_SetCurrentGeneration(m_savedGeneration);
    }

    ScopedCollectorRoots(const ScopedCollectorRoots&) = delete;
    ScopedCollectorRoots& operator=(const ScopedCollectorRoots&) = delete;

private:
    uint8_t m_savedAuto;
    GCObjectContainer* m_savedRoot;
    int32_t m_savedGeneration;
};

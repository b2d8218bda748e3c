/*
 * Holds one index table for each kind of data structure and the shared lock. Map lookups and map
 * index allocation take DsMutex themselves, while the list, pool and count functions here leave
 * locking to the caller. Creating is a two-step affair: an index is allocated first, then the
 * container is stored in that slot. Teardown walks all six tables under the lock.
 */
#include "runtime/datastructures/Support_DsTables.h"

#include "base/console/ReportError.h"
#include "base/threads/MainBiasedLock.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsPriority.h"
#include "runtime/datastructures/Support_DsQueue.h"
#include "runtime/datastructures/Support_DsStack.h"

#include <cstdlib>
#include <new>

DsTable<CDS_Map> g_DsMaps;
DsTable<CDS_List> g_DsLists;
DsTable<CDS_Stack> g_DsStacks;
DsTable<CDS_Queue> g_DsQueues;
DsTable<CDS_Priority> g_DsPriorities;
DsTable<CDS_Grid> g_DsGrids;

namespace
{
// On the C heap and never destroyed: threads may take it while the process
// exits.
MainBiasedLock* DsMutex()
{
    // The static initialiser runs once even when several threads arrive together, and no
    // destructor is registered for the pointer's target.
    static MainBiasedLock* s_lock = new (std::malloc(sizeof(MainBiasedLock))) MainBiasedLock("DsMutex");
    return s_lock;
}
} // namespace

void DsMutex_Lock() { DsMutex()->Lock(); }

void DsMutex_Unlock() { DsMutex()->Unlock(); }

CDS_Map* DsMap_Get(int32_t index)
{
    // The lock ends with the lookup. A caller that needs the map's contents to hold still takes
    // DsMutex around this call and its use of the map, which the re-entrant lock permits.
    DsLock lock;
    return g_DsMaps.Get(index);
}

CDS_List* DsList_Get(int32_t index)
{
    CDS_List* list = g_DsLists.Get(index);
    if (list == nullptr)
        DS_ReportMissing();
    return list;
}

CDS_Stack** DsStack_GetPool(int32_t* length)
{
    *length = g_DsStacks.length;
    // The array has empty slots where containers were destroyed, so callers test each entry for
    // null. The pointer goes stale when a later allocation grows the table.
    return g_DsStacks.slots;
}

CDS_Queue** DsQueue_GetPool(int32_t* length)
{
    *length = g_DsQueues.length;
    return g_DsQueues.slots;
}

CDS_Priority** DsPriority_GetPool(int32_t* length)
{
    *length = g_DsPriorities.length;
    return g_DsPriorities.slots;
}

CDS_Grid** DsGrid_GetPool(int32_t* length)
{
    *length = g_DsGrids.length;
    return g_DsGrids.slots;
}

int32_t DsGrid_Create(int32_t width, int32_t height)
{
    // The index is taken before slots is read, because AllocIndex may move the array. With length
    // 5 and slot 2 the lowest free one, the grid gets index 2 and firstFree becomes 3.
    const int32_t index = g_DsGrids.AllocIndex();
    g_DsGrids.slots[index] = new CDS_Grid(width, height);
    return index;
}

// The slot stays null until the caller fills it, so it must be filled before a lower index is
// destroyed: that moves firstFree back, and the next search would hand out the same slot again.
int32_t DsMap_AllocIndex()
{
    DsLock lock;
    return g_DsMaps.AllocIndex();
}

int32_t DsList_AllocIndex() { return g_DsLists.AllocIndex(); }

int32_t DsList_CountInfo(int32_t* highest, int32_t* length) { return g_DsLists.CountInfo(highest, length); }
int32_t DsMap_CountInfo(int32_t* highest, int32_t* length) { return g_DsMaps.CountInfo(highest, length); }
int32_t DsStack_CountInfo(int32_t* highest, int32_t* length) { return g_DsStacks.CountInfo(highest, length); }
int32_t DsQueue_CountInfo(int32_t* highest, int32_t* length) { return g_DsQueues.CountInfo(highest, length); }
int32_t DsPriority_CountInfo(int32_t* highest, int32_t* length) { return g_DsPriorities.CountInfo(highest, length); }
int32_t DsGrid_CountInfo(int32_t* highest, int32_t* length) { return g_DsGrids.CountInfo(highest, length); }

void DS_ReportMissing() { ReportError_Plain("Data structure with index does not exist."); }

void DS_FreeAll()
{
    // Held across all the loops; destructors that take DsMutex again on this thread can do so.
    // Destroy skips an empty slot, so a container already removed by an earlier destructor is not
    // deleted twice.
    DsLock lock;
    for (int32_t i = 0; i < g_DsMaps.length; ++i)
        g_DsMaps.Destroy(i);
    for (int32_t i = 0; i < g_DsLists.length; ++i)
        g_DsLists.Destroy(i);
    for (int32_t i = 0; i < g_DsStacks.length; ++i)
        g_DsStacks.Destroy(i);
    for (int32_t i = 0; i < g_DsQueues.length; ++i)
        g_DsQueues.Destroy(i);
    for (int32_t i = 0; i < g_DsGrids.length; ++i)
        g_DsGrids.Destroy(i);
    for (int32_t i = 0; i < g_DsPriorities.length; ++i)
        g_DsPriorities.Destroy(i);
}

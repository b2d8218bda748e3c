/*
 * Gives the collector a way into containers, which are not collected objects themselves. A proxy
 * is made on demand, joins the root container in its constructor and, when marked, queues the
 * container's values by a walk chosen from the kind code. Release cuts the link and takes the
 * proxy off the roots.
 */
#include "runtime/datastructures/Support_DsGCProxy.h"

#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_MarkStack.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsPriority.h"
#include "runtime/datastructures/Support_DsQueue.h"
#include "runtime/datastructures/Support_DsStack.h"
#include "runtime/datastructures/Support_DsValue.h"

namespace
{
// Queues the half-open range from up to but not including to; an empty range queues nothing.
void MarkValues(const RValue* values, int32_t from, int32_t to, ZqObjectBase* holder)
{
    if (to > from)
        RValue_AddRangeToMarkStack(values + from, to - from, holder);
}
} // namespace

DS_GCProxy::DS_GCProxy(int32_t dsKind, void* container) : ZqObjectBase(0, VALUE_UNSET), m_dsKind(dsKind), m_pDS(container)
{
    m_objectKind = OBJECT_KIND_CONTAINER;
    GC_AddToRootContainer(this);
}

bool DS_GCProxy::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords) || m_pDS == nullptr)
        return false;
    switch (m_dsKind)
    {
    case DS_KIND_MAP:
        static_cast<CDS_Map*>(m_pDS)->ForEach([this](DsMapEntry* e) {
            RValue_AddToMarkStack(&e->key, this);
            RValue_AddToMarkStack(&e->value, this);
        });
        break;
    case DS_KIND_LIST:
    {
        const auto* list = static_cast<CDS_List*>(m_pDS);
        MarkValues(list->m_pItems, 0, list->m_count, this);
        break;
    }
    case DS_KIND_STACK:
    {
        const auto* stack = static_cast<CDS_Stack*>(m_pDS);
        MarkValues(stack->m_pItems, 0, stack->m_count, this);
        break;
    }
    case DS_KIND_QUEUE:
    {
        const auto* queue = static_cast<CDS_Queue*>(m_pDS);
        // Waiting entries lie between head and tail: with head 3 and tail 7, four values from slot
        // 3 on are queued.
        MarkValues(queue->m_pItems, queue->m_head, queue->m_tail, this);
        break;
    }
    case DS_KIND_GRID:
    {
        const auto* grid = static_cast<CDS_Grid*>(m_pDS);
        MarkValues(grid->m_pCells, 0, static_cast<int32_t>(grid->CellCount()), this);
        break;
    }
    case DS_KIND_PRIORITY:
    {
        const auto* priority = static_cast<CDS_Priority*>(m_pDS);
        MarkValues(priority->m_pValues, 0, priority->m_count, this);
        MarkValues(priority->m_pPriorities, 0, priority->m_count, this);
        break;
    }
    default:
        break;
    }
    return true;
}

void DS_GCProxy::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    // The object deletes itself, so nothing may touch it after Free.
    delete this;
}

DS_GCProxy* DS_GCProxy_Ensure(DS_GCProxy** slot, int32_t dsKind, void* container)
{
    // With a proxy already in the slot, the kind and container passed in go unread.
    if (*slot == nullptr)
        *slot = new DS_GCProxy(dsKind, container);
    return *slot;
}

void DS_GCProxy_Release(DS_GCProxy** slot)
{
    DS_GCProxy* proxy = *slot;
    if (proxy == nullptr)
        return;
    // Cleared first because the proxy can outlive its container; a marking in between finds null
    // and stops.
    proxy->m_dsKind = -1;
    proxy->m_pDS = nullptr;
    *slot = nullptr;
    GC_RemoveFromRootContainer(proxy);
}

// The destructor pops whatever root is topmost, so guards must end in reverse order of creation,
// as local variables do.
DS_StoreGuard::DS_StoreGuard(DS_GCProxy* proxy) { GC_PushRoot(proxy); }

DS_StoreGuard::~DS_StoreGuard() { GC_PopRoots(1); }

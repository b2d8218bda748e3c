/*
 * Holds released items between the thread that collects and the thread that may finish the
 * release. Strings and arrays wait in a vector and pooled objects in one linked chain per kind,
 * and the drain works through them in slices whose progress stays in the list between calls.
 * Nothing here takes a lock, so filling and draining must not overlap.
 */
#include "runtime/gc/GC_DeferredList.h"

#include "base/console/Console.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/objects/MemberCellPool.h"
#include "runtime/objects/ObjectPool.h"

#include <cstdint>

GC_DeferredList& g_GCDeferred = *new GC_DeferredList();

namespace
{
// Overwrites the fields without releasing what they referred to, so the reference must already
// have been passed on or dropped.
void SetUndefined(RValue* value)
{
    value->v64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNDEFINED;
}

void SplicePendingPools(GC_DeferredList* list)
{
    for (int32_t kind = 0; kind < OBJECT_KIND_COUNT; ++kind)
    {
        // The chain is handed over whole, and clearing both ends keeps the next drain from
        // splicing it again.
        if (list->pendingHead[kind] != nullptr)
            ZqObjectBase_SpliceToPool(list->pendingHead[kind], list->pendingTail[kind]);
        list->pendingHead[kind] = nullptr;
        list->pendingTail[kind] = nullptr;
    }
}

void ReleaseDeferredValue(RValue* value)
{
    switch (RValue_GetKind(value))
    {
    case VALUE_ARRAY:
        if (value->pArray != nullptr)
            value->pArray->DecRef();
        break;
    case VALUE_STRING:
        RValue_Free(value);
        break;
    default:
        if (g_pMainConsole != nullptr)
            g_pMainConsole->Output("Invalid rval found in decref list\n");
        break;
    }
}
} // namespace

void GC_DeferValue(GC_DeferredList* list, RValue* value)
{
    const uint32_t kind = RValue_GetKind(value);
    if (kind == VALUE_STRING || kind == VALUE_ARRAY)
        list->values.push_back(*value);
    else
        RValue_Destroy(value);
    SetUndefined(value);
}

void GC_DeferPooledObject(GC_DeferredList* list, ZqObjectBase* object)
{
    const int32_t kind = object->m_objectKind;
    // New objects join at the tail, so their old pool links are overwritten here.
    object->m_pPoolNext = nullptr;
    object->m_pPoolPrev = list->pendingTail[kind];
    if (list->pendingTail[kind] != nullptr)
        list->pendingTail[kind]->m_pPoolNext = object;
    else
        list->pendingHead[kind] = object;
    list->pendingTail[kind] = object;
}

bool GC_ProcessDeferredSome(int32_t count)
{
    // Values and cells share one count: with 6 values, 9 cells and a count of 10, this call
    // releases 6 values and 4 cells and returns false; the next frees the other 5 and returns
    // true. Pooled objects cost nothing, so even a count of 0 splices them.
    GC_DeferredList* list = &g_GCDeferred;
    SplicePendingPools(list);
    for (; count > 0 && !list->values.empty(); --count)
    {
        ReleaseDeferredValue(&list->values.back());
        list->values.pop_back();
    }
    for (; count > 0 && list->cellsFreed < list->cells.size(); --count)
        MemberCell_Free(list->cells[list->cellsFreed++]);
    if (!list->values.empty() || list->cellsFreed < list->cells.size())
        return false;
    // Freed cells keep their entries until this point, because cellsFreed indexes into the vector;
    // both must be reset together.
    list->cells.clear();
    list->cellsFreed = 0;
    return true;
}

void GC_ProcessDeferred() { GC_ProcessDeferredSome(INT32_MAX); }

void GC_DeleteDeferredArrays(GC_DeferredList* list)
{
    for (RefDynamicArrayOfRValue* array : list->arrays)
    {
        if (array == nullptr)
        {
            if (g_pMainConsole != nullptr)
                g_pMainConsole->Output("NULL array found in free list\n");
            continue;
        }
        delete array;
    }
    // Drops the dangling pointers so that the next batch cannot delete them twice.
    list->arrays.clear();
}

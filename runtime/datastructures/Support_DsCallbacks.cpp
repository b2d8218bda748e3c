/*
 * Lets callers without script values create, fill and clear lists and maps by index. An index is
 * looked up anew in each call, so no structure pointer is kept between calls. Clearing and nesting
 * hold a DsLock from the lookup to the last write.
 */
#include "runtime/datastructures/Support_DsCallbacks.h"

#include "base/console/ReportError.h"
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"

int32_t DsList_Create() { return DsList_CreateIndex(); }

void DsList_AddInt64(int32_t listIndex, int64_t value)
{
    CDS_List* list = DsList_Get(listIndex);
    if (list == nullptr)
        return;
    RValue v;
    v.v64 = value;
    v.kind = VALUE_INT64;
    list->Add(&v);
}

void DsList_AddMap(int32_t listIndex, int32_t mapIndex)
{
    DsLock lock;
    CDS_List* list = DsList_Get(listIndex);
    if (list == nullptr)
        return;
    RValue v;
    RValue_FromReal(&v, mapIndex);
    list->Add(&v);
    // The mark is or-ed into the element inside the list, the last one at Size() - 1, so the kind
    // it already has stays.
    list->GetItem(list->Size() - 1)->kind |= DS_MARK_MAP;
}

void DsList_ClearIndex(int32_t listIndex)
{
    DsLock lock;
    if (CDS_List* list = DsList_Get(listIndex))
        list->Clear();
}

void DsMap_AddList(int32_t mapIndex, const char* key, int32_t listIndex)
{
    DsLock lock;
    CDS_Map* map = g_DsMaps.Get(mapIndex);
    if (map == nullptr)
    {
        DS_ReportMissing();
        return;
    }
    // Checked before the key is built, so a bad list index leaves the map unchanged and no string
    // to free.
    if (g_DsLists.Get(listIndex) == nullptr)
    {
        ReportError_Plain("Invalid list index for value");
        return;
    }
    RValue k;
    RValue_InitString(&k, key);
    RValue v;
    RValue_FromReal(&v, listIndex);
    v.kind = DS_MARK_LIST;
    map->Add(&k, &v);
    RValue_Destroy(&k);
}

void DsMap_ClearIndex(int32_t mapIndex)
{
    DsLock lock;
    CDS_Map* map = g_DsMaps.Get(mapIndex);
    if (map == nullptr)
    {
        DS_ReportMissing();
        return;
    }
    map->Clear();
}

/*
 * Wraps C texts, numbers and pointers in values and adds them to maps found by index. The typed
 * functions build the value, then go through TryAdd, which tells whether map and key were there,
 * or AddLocked, which holds the lock across the add and passes on the map's own answer. Strings
 * made here are destroyed here after the add.
 */
#include "runtime/datastructures/Support_DsEventMaps.h"

#include "base/console/ReportError.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"

#include <cstdarg>

// The triples are read as pointer, double, pointer with no conversion: a caller must write 5.0 and
// not 5, and pass a missing text as a null pointer. A count of 0 gives an empty map.
int32_t DsMap_CreateWithPairs(int32_t count, ...)
{
    auto* map = new CDS_Map();
    va_list pairs;
    va_start(pairs, count);
    for (int32_t i = 0; i < count; ++i)
    {
        const char* key = va_arg(pairs, const char*);
        const double number = va_arg(pairs, double);
        const char* text = va_arg(pairs, const char*);
        map->AddNamed(key, number, text);
    }
    va_end(pairs);
    // Until its slot is written the map is known to this call alone, so filling needs no lock;
    // taking the index and writing the slot must happen under one.
    DsLock lock;
    const int32_t index = g_DsMaps.AllocIndex();
    g_DsMaps.slots[index] = map;
    return index;
}

namespace
{
bool AddWithTextKey(CDS_Map* map, const char* key, const RValue* value)
{
    RValue k;
    RValue_InitString(&k, key);
    const bool added = map->Add(&k, value);
    RValue_Destroy(&k);
    return added;
}

// The slot is read under the lock; the add runs outside it.
bool TryAdd(int32_t mapIndex, const char* key, const RValue* value)
{
    CDS_Map* map = key != nullptr ? DsMap_Get(mapIndex) : nullptr;
    if (map == nullptr)
        return false;
    AddWithTextKey(map, key, value);
    return true;
}

bool AddLocked(int32_t mapIndex, const char* key, const RValue* value)
{
    DsLock lock;
    CDS_Map* map = g_DsMaps.Get(mapIndex);
    return map != nullptr && key != nullptr && AddWithTextKey(map, key, value);
}
} // namespace

bool DsMap_TryAddReal(int32_t mapIndex, const char* key, double number)
{
    RValue v;
    RValue_FromReal(&v, number);
    return TryAdd(mapIndex, key, &v);
}

bool DsMap_TryAddBool(int32_t mapIndex, const char* key, bool value)
{
    RValue v;
    RValue_FromBool(&v, value);
    return TryAdd(mapIndex, key, &v);
}

bool DsMap_AddString(int32_t mapIndex, const char* key, const char* text)
{
    RValue v;
    RValue_InitString(&v, text);
    const bool added = AddLocked(mapIndex, key, &v);
    RValue_Destroy(&v);
    return added;
}

bool DsMap_AddReal(int32_t mapIndex, const char* key, double number)
{
    RValue v;
    RValue_FromReal(&v, number);
    return AddLocked(mapIndex, key, &v);
}

bool DsMap_AddPointer(int32_t mapIndex, const char* key, void* pointer)
{
    RValue v;
    v.ptr = pointer;
    v.flags = 0;
    v.kind = VALUE_PTR;
    return AddLocked(mapIndex, key, &v);
}

bool DsMap_AddInt64(int32_t mapIndex, const char* key, int64_t number)
{
    RValue v;
    v.v64 = number;
    v.kind = VALUE_INT64;
    return AddLocked(mapIndex, key, &v);
}

bool DsMap_Add(int32_t mapIndex, const RValue* key, const RValue* value)
{
    DsLock lock;
    CDS_Map* map = g_DsMaps.Get(mapIndex);
    if (map == nullptr)
    {
        ReportError("Data structure with index %d, does not exist", mapIndex);
        return false;
    }
    return map->Add(key, value);
}

void DsMap_DestroyIndex(int32_t mapIndex)
{
    // Runs the builtin itself as a call with one argument and no objects, so its checks and
    // reports apply here too; the result is discarded.
    RValue arg;
    arg.flags = 0;
    RValue_FromReal(&arg, mapIndex);
    RValue result;
    result.flags = 0;
    RValue_FromReal(&result, 0.0);
    ds_map_destroy(result, nullptr, nullptr, 1, &arg);
}

// What the collector thread hands back to the main thread: string and array
// references that only the main thread may release, member cells for the
// main thread's free list, released pooled objects, and the arrays that the
// next batch deletes once the main thread has dropped their references.
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/code/ZqObjectBase.h"

#include <vector>

class RefDynamicArrayOfRValue;

struct GC_DeferredList
{
    std::vector<RValue> values;                     // string and array values to release
    std::vector<RValue*> cells;                     // emptied member cells
    size_t cellsFreed = 0;                          // ... of them back on the free list
    std::vector<RefDynamicArrayOfRValue*> arrays;   // arrays to delete at the next batch
    ZqObjectBase* pendingHead[OBJECT_KIND_COUNT] = {};
    ZqObjectBase* pendingTail[OBJECT_KIND_COUNT] = {};
};

// Never destroyed: the collector thread may still use it while the process ends.
extern GC_DeferredList& g_GCDeferred;

// Moves a released value into the list when the main thread must release
// it (string, array); releases any other kind at once. The value is left
// undefined.
void GC_DeferValue(GC_DeferredList* list, RValue* value);
// Appends a released pooled object to its kind's pending list.
void GC_DeferPooledObject(GC_DeferredList* list, ZqObjectBase* object);
// Main thread, while the collector thread is idle: returns the pooled
// objects to their pools, then releases the values (the last first) and
// returns the cells to the free list, at most count of those; true once
// the list is empty.
bool GC_ProcessDeferredSome(int32_t count);
// The same for everything on the list.
void GC_ProcessDeferred();
// Collector thread, at the start of a batch: deletes the arrays that the
// previous batch released.
void GC_DeleteDeferredArrays(GC_DeferredList* list);

// The collector's mark stack: objects queued for marking in the current
// cycle, drained by the collection pass.
#pragma once

#include "runtime/Code/RValue.h"

#include <cstdint>

class ZqObjectBase;

struct GC_MarkEntry
{
    ZqObjectBase* object; // null once the object was released while queued
    bool forced;
};

// Queues a value's array, object or accessor for marking (not forced).
void RValue_AddToMarkStack(const RValue* value, ZqObjectBase* container);
// The same for count consecutive values, as an array's elements are.
void RValue_AddRangeToMarkStack(const RValue* values, int32_t count, ZqObjectBase* container);
void RValue_MarkForGC(const RValue* value);

// Pushes the object (flags bit 4 set by the caller).
void GC_MarkStack_Push(ZqObjectBase* object, bool forced);
// Takes the next entry; false when the stack is empty.
bool GC_MarkStack_Pop(GC_MarkEntry* out);
bool GC_MarkStack_Empty();
// Empties the stack; the objects left on it lose flags bit 4.
void GC_MarkStack_Clear();
// Drops a queued object that is being released.
void GC_MarkStack_Forget(ZqObjectBase* object);

// The collector's mark stack: objects queued for marking in the current
// cycle, drained by the collection pass.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

class ZqObjectBase;

// An entry is an object queued for marking (flags bit 4 set: the checks of
// ZqObjectBase::AddToMarkStack passed when it was pushed), or a reference
// found in a value or a container, whose object is looked at only when the
// entry is taken: pushing a long array's references then costs no more
// than copying them, and each entry taken does a bounded amount of work.
// Objects that references name are released only by the sweep, once the
// stack is empty.
struct GC_MarkEntry
{
    ZqObjectBase* object; // null once the object was released while queued
    bool forced;
    bool checked; // false for a reference
};

// Queues a value's array, object or accessor as a reference (not forced).
void RValue_AddToMarkStack(const RValue* value, ZqObjectBase* container);
// The same for count consecutive values, as an array's elements are.
void RValue_AddRangeToMarkStack(const RValue* values, int32_t count, ZqObjectBase* container);
void RValue_MarkForGC(const RValue* value);
// Queues a reference to the object.
void GC_MarkStack_PushReference(ZqObjectBase* object);

// Pushes the object (flags bit 4 set by the caller).
void GC_MarkStack_Push(ZqObjectBase* object, bool forced);
// Whether a reference's object still needs marking: not on the stack, not
// marked in this cycle, not older than the generations being marked.
bool GC_MarkStack_Unmarked(const ZqObjectBase* object);
// Takes the next entry; false when the stack is empty.
bool GC_MarkStack_Pop(GC_MarkEntry* out);
bool GC_MarkStack_Empty();
// Empties the stack; the objects left on it lose flags bit 4.
void GC_MarkStack_Clear();
// Drops a queued object that is being released.
void GC_MarkStack_Forget(ZqObjectBase* object);

// The collector's object table: every registered script object has a slot,
// and the mark bitmap is indexed by it. Main thread only.
#pragma once

#include <cstdint>

class ZqObjectBase;

struct GC_ObjectTable
{
    ZqObjectBase** entries = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    uint64_t registered = 0;     // objects ever registered: the creation rate the collector keeps up with
    int32_t scanHint = 0;        // first slot to try when the free-slot stack is empty
    int32_t* freeSlots = nullptr; // slots given back by released objects
    int32_t freeCount = 0;
    int32_t freeCapacity = 0;
};

extern GC_ObjectTable g_GCObjectTable;

// Stores the object in a free slot outside the range being collected and
// returns the slot.
int32_t GC_RegisterObject(ZqObjectBase* object);
// Registers a new or recycled object: a new serial, slot, birth cycle and, while the
// collector is enabled, the current generation with its slot range widened.
void GC_RegisterNewObject(ZqObjectBase* object);
// Gives the object's slot back (entry null, slot reusable); the object also
// leaves the mark stack and the remembered sets. Nothing for an object
// without a slot.
void GC_ReleaseSlot(ZqObjectBase* object);
// Moves a registered object to an empty slot (compaction).
void GC_MoveObject(ZqObjectBase* object, int32_t slot);
// Forgets every slot given back (compaction fills the low slots).
void GC_ClearFreeSlots();

// Slot arrays of the sequence containers: resizing with cleared growth,
// copying over live slots, releasing ranges and storing copies.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

class DS_GCProxy;

// Resizes the array to count slots; added slots read as the number 0.
void DS_ResizeSlots(RValue** items, int32_t count);
// Releases slots [from, to) and leaves them as the number 0.
void DS_ReleaseSlots(RValue* items, int32_t from, int32_t to);
// Copies source slots [0, count) over the destination's, releasing each old slot.
void DS_CopySlots(RValue* dst, const RValue* src, int32_t count);
// Stores a copy of value into a live slot, with the container's proxy made
// first when the value must be seen by the collector and held on the root
// stack during the store.
void DS_StoreSlot(RValue* slot, const RValue* value, DS_GCProxy** proxy, int32_t dsKind, void* container);
// The container's copy of another's storage: items resized to capacity,
// every slot copied, a proxy made when the source has one.
void DS_AssignStorage(RValue** items, int32_t* capacity, int32_t oldCapacity, const RValue* source,
                      int32_t sourceCapacity, bool sourceHasProxy, DS_GCProxy** proxy, int32_t dsKind,
                      void* container);

// What a with block reads of an object record: its descendant-inclusive
// instance list and its ancestry.
#pragma once

#include "runtime/objects/InstanceWalk.h"

#include <cstdint>

class CObject;

// Visits the object's descendant-inclusive instance list from its head;
// false when no object has the index.
bool WithObject_ForEachInstance(int32_t objectIndex, InstanceVisitor visit, void* data);
// True when the object has the index or has it as an ancestor.
bool WithObject_IsA(const CObject* object, int32_t objectIndex);

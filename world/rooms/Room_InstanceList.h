// The current room's instance list, for code that walks every instance.
#pragma once

#include "runtime/objects/InstanceWalk.h"

// Visits the current room's instances in list order; nothing when no room
// is running.
void Room_ForEachInstance(InstanceVisitor visit, void* data);

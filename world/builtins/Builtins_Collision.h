// The collision and geometry query builtins: which instance a shape or a
// placement meets (singly or into a list, optionally ordered by distance),
// snapping and distance tests of self, and plane geometry.
#pragma once

#include "world/builtins/Builtins_Instance.h"

class CDS_List;

// In registration order of their own (the game group fixes the final one).
extern const GameFunctionRow g_CollisionBuiltins[];
extern const int32_t g_CollisionBuiltinCount;

// Appends the instances of found (pointer values) to target as instance
// references: in the order found, or nearest to (px, py) first.
void List_AppendInstances(CDS_List* target, CDS_List* found, bool ordered, float px, float py);

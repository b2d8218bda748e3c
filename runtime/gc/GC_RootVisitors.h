// Roots that the layers above the collector hold (the runner's internal
// instances, the debugger's instance, the cameras' scripts): each visitor
// hands its objects to the mark function at the start of a collection.
// None is registered until the runner installs them.
#pragma once

#include <cstdint>

class ZqObjectBase;

using GC_RootMark = void (*)(ZqObjectBase* object);
using GC_RootVisitor = void (*)(GC_RootMark mark);

constexpr int32_t GC_ROOT_VISITOR_MAX = 8;

// Visitors run in the order they were added; one added again is not
// listed twice. Returns false when the list is full.
// Added by LayerHooks_Instances() (runner/layerhooks/LayerHooks_Instances.cpp).
bool GC_AddRootVisitor(GC_RootVisitor visitor);
int32_t GC_RootVisitorCount();
GC_RootVisitor GC_RootVisitorAt(int32_t index);

// The collector's root stack: translated code brackets calls with a push and
// a pop; the top entry is the container for write barriers of value copies.
#pragma once

#include <cstdint>

class ZqObjectBase;

struct GC_RootStackEntries
{
    ZqObjectBase** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
extern GC_RootStackEntries g_GCRootStack;

void GC_GrowRootStack();

inline void GC_PushRoot(ZqObjectBase* object)
{
    if (g_GCRootStack.count == g_GCRootStack.capacity)
        GC_GrowRootStack();
    g_GCRootStack.items[g_GCRootStack.count++] = object;
}
// Removes count entries, never below empty.
inline void GC_PopRoots(int count)
{
    g_GCRootStack.count = count < g_GCRootStack.count ? g_GCRootStack.count - count : 0;
}
// Removes one entry, never below empty: the form used when an exception
// unwinds through a bracketed call.
inline void GC_PopRootOne() { GC_PopRoots(1); }
inline ZqObjectBase* GC_RootTop()
{
    return g_GCRootStack.count > 0 ? g_GCRootStack.items[g_GCRootStack.count - 1] : nullptr;
}
inline int GC_RootDepth() { return g_GCRootStack.count; }

// Brackets a call: pushes on construction, pops one entry on every exit.
class GC_RootScope
{
public:
    explicit GC_RootScope(ZqObjectBase* object) { GC_PushRoot(object); }
    ~GC_RootScope() { GC_PopRootOne(); }
    GC_RootScope(const GC_RootScope&) = delete;
    GC_RootScope& operator=(const GC_RootScope&) = delete;
};

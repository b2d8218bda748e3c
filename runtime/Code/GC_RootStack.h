// The collector's root stack: translated code brackets calls with a push and
// a pop; the top entry is the container for write barriers of value copies.
#pragma once

class ZqObjectBase;

void GC_PushRoot(ZqObjectBase* object);
// Removes count entries, never below empty.
void GC_PopRoots(int count);
// Removes one entry, never below empty: the form used when an exception
// unwinds through a bracketed call.
void GC_PopRootOne();
ZqObjectBase* GC_RootTop();
int GC_RootDepth();

// Brackets a call: pushes on construction, pops one entry on every exit.
class GC_RootScope
{
public:
    explicit GC_RootScope(ZqObjectBase* object) { GC_PushRoot(object); }
    ~GC_RootScope() { GC_PopRootOne(); }
    GC_RootScope(const GC_RootScope&) = delete;
    GC_RootScope& operator=(const GC_RootScope&) = delete;
};

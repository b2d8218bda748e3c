// The collector's root stack: translated code brackets calls with a push and
// a pop; the top entry is the container for write barriers of value copies.
#pragma once

class ZqObjectBase;

void GC_PushRoot(ZqObjectBase* object);
void GC_PopRoots(int count);
ZqObjectBase* GC_RootTop();

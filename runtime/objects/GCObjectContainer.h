// An object that holds a set of other objects so that the collector keeps
// them alive. One of them, the root container, holds the shared prototypes,
// static structs, live instances and whatever else the engine keeps.
#pragma once

#include "runtime/code/ZqObjectBase.h"

using ObjectSet = CHashMap<ZqObjectBase*, ZqObjectBase*, HashObjectPointerKey>;

class GCObjectContainer : public ZqObjectBase
{
public:
    GCObjectContainer();
    ~GCObjectContainer() override;

    void Free(bool flag) override;
    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;

    ObjectSet* m_pObjects = nullptr;
};

// The root container; null until the game data is loaded.
extern GCObjectContainer* g_pGCRootContainer;

void GC_AddToRootContainer(ZqObjectBase* object);
void GC_RemoveFromRootContainer(ZqObjectBase* object);

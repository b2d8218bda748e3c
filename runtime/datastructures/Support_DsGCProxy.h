// The collector's view of a data structure: one proxy object per container
// that holds arrays, structs or accessors, through which the collector marks
// the values the container stores.
#pragma once

#include "runtime/code/ZqObjectBase.h"

#include <cstdint>

class DS_GCProxy : public ZqObjectBase
{
public:
    DS_GCProxy(int32_t dsKind, void* container);

    // Marks the proxy, then queues every value its container stores.
    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    void Free(bool flag) override;

    int32_t m_dsKind; // kind code of the container; -1 once released
    void* m_pDS;
};

// The container's proxy, created on first need.
DS_GCProxy* DS_GCProxy_Ensure(DS_GCProxy** slot, int32_t dsKind, void* container);
// Cuts the proxy off its container and forgets it; the collector reclaims
// it. Null does nothing.
void DS_GCProxy_Release(DS_GCProxy** slot);

// Keeps the container's proxy on the collector's root stack while a store
// runs, so nothing the store touches is collected half-way.
class DS_StoreGuard
{
public:
    explicit DS_StoreGuard(DS_GCProxy* proxy);
    ~DS_StoreGuard();
    DS_StoreGuard(const DS_StoreGuard&) = delete;
    DS_StoreGuard& operator=(const DS_StoreGuard&) = delete;
};

// Keeps a time source's callback object alive for the collector: the proxy
// sits in the root container and marks the object it holds.
#pragma once

#include "runtime/objects/GCRootProxy.h"

class TSCallback_GCProxy : public GCRootProxy
{
public:
    explicit TSCallback_GCProxy(ZqObjectBase* callback);

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    // Lets go of the object and leaves the root container; the collector
    // reclaims the proxy.
    void Release();

    ZqObjectBase* m_pCallback;
};

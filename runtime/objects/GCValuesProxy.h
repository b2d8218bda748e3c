// A proxy for an engine object that holds script values in fields of its
// own: while the owner exists the proxy sits in the root container and its
// mark reaches what those fields hold.
#pragma once

#include "runtime/gc/GC_MarkStack.h"
#include "runtime/objects/GCRootProxy.h"

template <typename Owner, RValue Owner::*... Values>
class GCValuesProxy : public GCRootProxy
{
public:
    explicit GCValuesProxy(Owner* owner) : m_pOwner(owner) {}

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override
    {
        if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
            return false;
        if (m_pOwner != nullptr)
            (RValue_AddToMarkStack(&(m_pOwner->*Values), this), ...);
        return true;
    }

    // Lets go of the owner and leaves the root container; the collector
    // reclaims the proxy.
    void Release()
    {
        m_pOwner = nullptr;
        LeaveRoots();
    }

    Owner* m_pOwner;
};

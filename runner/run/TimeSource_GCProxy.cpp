/*
 * Passes the held callback to the collector whenever the proxy itself gets marked, until Release
 * clears the pointer.
 */
#include "runner/run/TimeSource_GCProxy.h"

#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/gc/GC_MarkStack.h"

TSCallback_GCProxy::TSCallback_GCProxy(ZqObjectBase* callback) : m_pCallback(callback)
{
    GC_WriteBarrier(this, callback);
}

bool TSCallback_GCProxy::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    // A false result from the base ends the call before the callback is pushed on the mark stack.
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    if (m_pCallback != nullptr)
    {
        RValue held;
        held.v64 = 0;
        held.pObj = m_pCallback;
        held.flags = 0;
        held.kind = VALUE_OBJECT;
        RValue_AddToMarkStack(&held, this);
    }
    return true;
}

void TSCallback_GCProxy::Release()
{
    m_pCallback = nullptr;
    LeaveRoots();
}

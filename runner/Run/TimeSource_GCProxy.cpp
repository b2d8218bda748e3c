/*
 * Keeps one object reachable for the garbage collector: the proxy enters the root container when
 * it is built, pushes the held object each time it is marked, and Release drops both the object
 * and the root entry.
 */
#include "runner/Run/TimeSource_GCProxy.h"

#include "runtime/Code/GC_WriteBarrier.h"
#include "runtime/GC/GC_MarkStack.h"
#include "runtime/Object/GCObjectContainer.h"

TSCallback_GCProxy::TSCallback_GCProxy(ZqObjectBase* callback) : ZqObjectBase(0, VALUE_UNSET), m_pCallback(callback)
{
    m_objectKind = OBJECT_KIND_CONTAINER;
    GC_WriteBarrier(this, callback);
    GC_AddToRootContainer(this);
}

bool TSCallback_GCProxy::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    // When the base answers false, the held object is not pushed again.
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

void TSCallback_GCProxy::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    delete this;
}

void TSCallback_GCProxy::Release()
{
    m_pCallback = nullptr;
    GC_RemoveFromRootContainer(this);
}

/*
 * Joins the root container on construction and leaves it through LeaveRoots. Free deletes the
 * object, so it must come from new.
 */
#include "runtime/Object/GCRootProxy.h"

#include "runtime/Object/GCObjectContainer.h"

GCRootProxy::GCRootProxy() : ZqObjectBase(0, VALUE_UNSET)
{
    m_objectKind = OBJECT_KIND_CONTAINER;
    GC_AddToRootContainer(this);
}

void GCRootProxy::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    delete this;
}

void GCRootProxy::LeaveRoots()
{
    GC_RemoveFromRootContainer(this);
}

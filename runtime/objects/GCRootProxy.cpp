/*
 * Enters an object into the root container on construction and takes it out again in LeaveRoots.
 */
#include "runtime/objects/GCRootProxy.h"

#include "runtime/objects/GCObjectContainer.h"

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

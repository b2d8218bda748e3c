/*
 * Gives scripts an object whose member "ref" is computed from m_pTarget on each read. SetTarget
 * stores the pointer and leaves the old target's list, while joining the new target's list is up
 * to the caller. Free runs DetachWeakRefs first, so the target drops its pointer to this object
 * before the memory goes.
 */
#include "runtime/objects/CWeakRef.h"

#include "base/console/ReportError.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/JS_Object.h"
#include "runtime/objects/PropertyObject.h"

CWeakRef::CWeakRef() : ZqObjectBase(0, VALUE_UNSET)
{
    m_objectKind = OBJECT_KIND_WEAKREF;
    RValue self = {};
    self.pObj = this;
    self.kind = VALUE_OBJECT;
    ZqObjectBase_InitGenericStruct(&self);
    m_pClassName = "WeakRef";
    if ((m_flags & OBJECT_FLAG_EXTENSIBLE) != 0)
    {
        ZqObjectBase* accessor = Property_Create(this, &CWeakRef::GetRef, nullptr);
        SetMemberObject("ref", accessor, 0);
    }
}

void CWeakRef::SetTarget(ZqObjectBase* object)
{
    // Setting the same target again keeps the existing registration; null just drops the old one.
    if (m_pTarget != nullptr && m_pTarget != object)
        m_pTarget->RemoveWeakRef(this);
    m_pTarget = object;
}

void CWeakRef::Free(bool flag)
{
    DetachWeakRefs();
    FreeContents(flag);
    delete this;
}

void CWeakRef::DetachWeakRefs()
{
    if (m_pTarget != nullptr)
        m_pTarget->RemoveWeakRef(this);
    m_pTarget = nullptr;
    ZqObjectBase::DetachWeakRefs();
}

void CWeakRef::GetRef(RValue& result, ZqObjectBase* self, ZqObjectBase* /*other*/, int argc, RValue* /*args*/)
{
    // Indexing such as ref[0] is reported and leaves result untouched.
    if (argc > 0)
    {
        ReportError("trying to index a property which is not an array");
        return;
    }
    ZqObjectBase* target = self != nullptr ? static_cast<CWeakRef*>(self)->m_pTarget : nullptr;
    RValue_Destroy(&result);
    result.flags = 0;
    if (target != nullptr)
    {
        result.pObj = target;
        result.kind = VALUE_OBJECT;
    }
    else
    {
        result.v64 = 0;
        result.kind = VALUE_UNDEFINED;
    }
}

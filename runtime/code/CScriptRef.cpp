/*
 * Implements function values: their construction, binding to a self, release and shared prototype.
 * Each new value takes the prototype from GetPrototype, which builds it on the first call and then
 * hands out the same object. Object pointers stored in a value are followed by a write barrier so
 * that the collector learns of the new reference.
 */
#include "runtime/code/CScriptRef.h"

#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/MethodText.h"
#include "runtime/gc/GC_DeferredList.h"

namespace
{
ZqObjectBase* g_pMethodPrototype = nullptr;
} // namespace

// Both bound values are made unset here because BindSelf and the destructor pass them to
// RValue_Destroy, which must not see uninitialised contents.
CScriptRef::CScriptRef() : ZqObjectBase(0, VALUE_UNSET)
{
    m_objectKind = OBJECT_KIND_SCRIPTREF;
    m_boundValue.flags = 0;
    m_boundSelf.flags = 0;
    RValue_InitUnset(&m_boundValue);
    RValue_InitUnset(&m_boundSelf);
    m_pPrototype = GetPrototype();
}

void CScriptRef::BindSelf(ZqObjectBase* self)
{
    // Releases the previous self first, so a value can be bound again.
    RValue_Destroy(&m_boundSelf);
    m_boundSelf.pObj = self;
    m_boundSelf.kind = VALUE_OBJECT;
    GC_WriteBarrier(this, self);
}

// The source's own bound self is not carried over: copying a method bound to A with self B gives
// one bound to B, and the original stays bound to A. The statics struct is shared, not duplicated,
// so both values see the same static variables.
CScriptRef* CScriptRef::CopyBoundTo(ZqObjectBase* self) const
{
    auto* copy = new CScriptRef();
    // Only what the value is: the collector's bookkeeping bits stay its own.
    copy->m_flags = (copy->m_flags & ~OBJECT_FLAG_CONSTRUCTOR) | (m_flags & OBJECT_FLAG_CONSTRUCTOR);
    copy->m_pScriptRecord = m_pScriptRecord;
    copy->m_pBuiltin = m_pBuiltin;
    copy->m_pNativeEntry = m_pNativeEntry;
    RValue_Assign(&copy->m_boundValue, &m_boundValue);
    // pObj is meaningful only when the kind is object, hence the test before the barrier.
    if (RValue_GetKind(&m_boundValue) == VALUE_OBJECT)
        GC_WriteBarrier(copy, m_boundValue.pObj);
    copy->m_pStatics = m_pStatics;
    if (m_pStatics != nullptr)
        GC_WriteBarrier(copy, m_pStatics);
    copy->m_pHasInstance = m_pHasInstance;
    copy->m_pConstruct = m_pConstruct;
    copy->m_pName = m_pName;
    copy->m_pClassName = m_pClassName;
    copy->m_pPrototype = m_pPrototype;
    if (m_pPrototype != nullptr)
        GC_WriteBarrier(copy, m_pPrototype);
    copy->BindSelf(self);
    return copy;
}

CScriptRef::~CScriptRef()
{
    RValue_Destroy(&m_boundValue);
    RValue_Destroy(&m_boundSelf);
}

void CScriptRef::Free(bool flag)
{
    // The base class step runs first because the object no longer exists after the delete.
    ZqObjectBase::Free(flag);
    delete this;
}

// Collector thread: the bound values go to the main thread for release.
void CScriptRef::FreeDeferred(bool flag, GC_DeferredList* deferred)
{
    GC_DeferValue(deferred, &m_boundValue);
    GC_DeferValue(deferred, &m_boundSelf);
    ZqObjectBase::FreeDeferred(flag, deferred);
}

ZqObjectBase* CScriptRef::GetPrototype()
{
    if (g_pMethodPrototype != nullptr)
        return g_pMethodPrototype;
    RValue holder = {};
    ZqObjectBase* prototype = RValue_NewStruct(&holder);
    prototype->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    prototype->m_pPrototype = nullptr;
    prototype->m_pClassName = "[[Method]]";
    prototype->m_pGetOwnProperty = &JS_DefaultGetOwnProperty;
    // Set before the toString function is made: that function is itself a
    // method object and takes this prototype until it gets its own.
    g_pMethodPrototype = prototype;
    JS_KeepShared(prototype);
    prototype->SetMemberObject("toString", JS_NewBuiltinFunction(&Method_ToString, 0, false),
                               MEMBER_CONFIGURABLE | MEMBER_WRITABLE);
    return prototype;
}

// Clears only the shared pointer. Method values made earlier keep their own m_pPrototype, so they
// will not share a prototype with those made afterwards.
void CScriptRef::ForgetPrototype()
{
    g_pMethodPrototype = nullptr;
}

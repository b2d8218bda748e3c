/*
 * Sets up and releases function values, each holding two script values, m_boundValue and
 * m_boundSelf, that start unset. All instances share one prototype, which the first constructor
 * call creates through GetPrototype.
 */
#include "runtime/Code/CScriptRef.h"

#include "runtime/Code/JS_Property.h"
#include "runtime/GC/GC_DeferredList.h"
#include "runtime/Object/GCObjectContainer.h"

namespace
{
ZqObjectBase* g_pMethodPrototype = nullptr;
} // namespace

CScriptRef::CScriptRef() : ZqObjectBase(0, VALUE_UNSET)
{
    m_objectKind = OBJECT_KIND_SCRIPTREF;
    m_boundValue.flags = 0;
    m_boundSelf.flags = 0;
    RValue_InitUnset(&m_boundValue);
    RValue_InitUnset(&m_boundSelf);
    m_pPrototype = GetPrototype();
}

CScriptRef::~CScriptRef()
{
    RValue_Destroy(&m_boundValue);
    RValue_Destroy(&m_boundSelf);
}

void CScriptRef::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    // The object is gone after this, so the base clean-up has to come first.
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
    // Ends the prototype chain here, so lookups go no further.
    prototype->m_pPrototype = nullptr;
    prototype->m_pClassName = "[[Method]]";
    prototype->m_pGetOwnProperty = &JS_DefaultGetOwnProperty;
    g_pMethodPrototype = prototype;
    // The static pointer alone does not tell the collector that the prototype is in use; the root
    // container keeps it alive.
    GC_AddToRootContainer(prototype);
    return prototype;
}

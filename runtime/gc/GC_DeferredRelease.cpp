// Release of unreachable objects on the collector thread. Nothing here
// releases a string or an array reference or touches the member-cell free
// list: those go to the deferred list for the main thread.
#include "base/memory/MemoryManager.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_DeferredList.h"

void ZqObjectBase::FreeContents(bool keepMap, GC_DeferredList* deferred)
{
    m_serial = 0;
    if (m_pVariables != nullptr)
    {
        for (uint32_t i = 0; i < m_variableCapacity; ++i)
            GC_DeferValue(deferred, &m_pVariables[i]);
        MemoryManager::Free(m_pVariables);
        m_pVariables = nullptr;
        m_variableCapacity = 0;
        m_variableCount = 0;
    }
    if (m_pMembers != nullptr)
    {
        m_pMembers->ForEach([deferred](MemberMap::Element& e) {
            GC_DeferValue(deferred, e.value);
            deferred->cells.push_back(e.value);
        });
        if (keepMap && m_pMembers->Capacity() == 8)
        {
            m_pMembers->Init();
        }
        else
        {
            DestroyMemberMap();
        }
    }
    m_pPrototype = nullptr;
}

void ZqObjectBase::FreeDeferred(bool flag, GC_DeferredList* deferred) { FreeContents(flag, deferred); }

void ZqObjectBase::ReleaseDeferred(GC_DeferredList* deferred)
{
    switch (m_objectKind)
    {
    case OBJECT_KIND_STRUCT:
    case OBJECT_KIND_ACCESSOR_PAIR:
    case OBJECT_KIND_PROPERTY:
        FreeDeferred(false, deferred);
        m_pClassName = nullptr;
        m_flags = OBJECT_FLAG_EXTENSIBLE;
        m_generation = 0;
        GC_DeferPooledObject(deferred, this);
        break;
    case OBJECT_KIND_ARRAY:
        // The array waits on the list until the main thread has dropped the
        // references that other dead objects of this batch held to it.
        FreeDeferred(false, deferred);
        deferred->arrays.push_back(static_cast<RefDynamicArrayOfRValue*>(this));
        break;
    default:
        FreeDeferred(false, deferred);
        delete this;
        break;
    }
}

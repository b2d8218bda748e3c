/*
 * Builds and tears down script arrays; destruction releases each element's value before freeing
 * the block that holds them.
 */
#include "runtime/Code/RefDynamicArrayOfRValue.h"

#include "runtime/Code/CurrentSelf.h"
#include "runtime/Platform/MemoryManager.h"

RefDynamicArrayOfRValue::RefDynamicArrayOfRValue() : ZqObjectBase(0, VALUE_UNSET)
{
    m_objectKind = OBJECT_KIND_ARRAY;
}

RefDynamicArrayOfRValue::~RefDynamicArrayOfRValue()
{
    for (int32_t i = 0; i < m_length; ++i)
    {
        RValue_Destroy(&m_pElements[i]);
        m_pElements[i].v64 = 0;
        m_pElements[i].kind = VALUE_UNDEFINED;
    }
    if (m_pElements != nullptr)
        MemoryManager::Free(m_pElements);
}

void RefDynamicArrayOfRValue::SetOwnerIfNone()
{
    // The first owner stays: later calls change nothing, and without a current self it remains
    // null.
    if (m_pOwner == nullptr)
        m_pOwner = g_pCurrentSelf;
}

RefDynamicArrayOfRValue* Array_New() { return new RefDynamicArrayOfRValue(); }

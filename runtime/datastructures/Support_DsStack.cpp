/*
 * Keeps a stack in one slot array, bottom at index 0 and top at m_count - 1. Push grows the array
 * and stores a copy, Pop hands the slot's contents over, and Clear gives back slots, array and
 * proxy together.
 */
#include "runtime/datastructures/Support_DsStack.h"

#include "base/memory/MemoryManager.h"
#include "runtime/datastructures/Support_DsGCProxy.h"
#include "runtime/datastructures/Support_DsSlots.h"
#include "runtime/datastructures/Support_DsValue.h"

CDS_Stack::~CDS_Stack() { Clear(); }

void CDS_Stack::Push(const RValue* value)
{
    if (m_count >= m_capacity)
    {
        // A full array of 16 slots grows to 32, so sixteen pushes share one reallocation.
        m_capacity = m_count + 16;
        DS_ResizeSlots(&m_pItems, m_capacity);
    }
    DS_StoreSlot(&m_pItems[m_count], value, &m_pProxy, DS_KIND_STACK, this);
    ++m_count;
}

bool CDS_Stack::Pop(RValue* out)
{
    if (m_count == 0)
        return false;
    --m_count;
    *out = m_pItems[m_count];
    // The caller now holds the contents without a copy, so the slot is overwritten and not
    // released; the next Push releases whatever it finds here.
    RValue_FromReal(&m_pItems[m_count], 0.0);
    return true;
}

RValue* CDS_Stack::Top() { return m_count > 0 ? &m_pItems[m_count - 1] : nullptr; }

void CDS_Stack::Clear()
{
    DS_ReleaseSlots(m_pItems, 0, m_count);
    m_count = 0;
    m_capacity = 0;
    MemoryManager::Free(m_pItems);
    m_pItems = nullptr;
    DS_GCProxy_Release(&m_pProxy);
}

void CDS_Stack::Assign(const CDS_Stack* source)
{
    if (source == this)
        return;
    DS_AssignStorage(&m_pItems, &m_capacity, m_capacity, source->m_pItems, source->m_capacity,
                     source->m_pProxy != nullptr, &m_pProxy, DS_KIND_STACK, this);
    m_count = source->m_count;
}

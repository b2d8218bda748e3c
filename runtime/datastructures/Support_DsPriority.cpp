/*
 * Stores values and their priorities in two parallel arrays, where index i in one belongs to index
 * i in the other and m_count covers both. Adding appends to the end, and every lookup is a linear
 * scan, so any change to one array must be matched in the other. Removal goes through RemoveAt,
 * which fills the hole from the end and so can change which of several equal priorities is found
 * first.
 */
#include "runtime/datastructures/Support_DsPriority.h"

#include "base/memory/MemoryManager.h"
#include "runtime/datastructures/Support_DsGCProxy.h"
#include "runtime/datastructures/Support_DsSlots.h"
#include "runtime/datastructures/Support_DsValue.h"

CDS_Priority::~CDS_Priority() { Clear(); }

void CDS_Priority::Add(const RValue* value, const RValue* priority)
{
    // Both arrays grow together to the same size: the first Add makes 16 slots, the seventeenth
    // 32.
    if (m_count >= m_valueCapacity)
    {
        m_valueCapacity = m_count + 16;
        m_priorityCapacity = m_count + 16;
        DS_ResizeSlots(&m_pValues, m_valueCapacity);
        DS_ResizeSlots(&m_pPriorities, m_priorityCapacity);
    }
    // Either argument being collector-visible is enough, and the proxy then exists before the
    // first of the two stores.
    if (DS_IsGCVisible(value) || DS_IsGCVisible(priority))
        DS_GCProxy_Ensure(&m_pProxy, DS_KIND_PRIORITY, this);
    DS_StoreSlot(&m_pValues[m_count], value, &m_pProxy, DS_KIND_PRIORITY, this);
    DS_StoreSlot(&m_pPriorities[m_count], priority, &m_pProxy, DS_KIND_PRIORITY, this);
    ++m_count;
}

void CDS_Priority::ChangePriority(const RValue* value, const RValue* priority)
{
    // Only the first equal value gets the new priority; an absent value changes nothing.
    for (int32_t i = 0; i < m_count; ++i)
        if (DS_Equal(&m_pValues[i], value))
        {
            DS_StoreSlot(&m_pPriorities[i], priority, &m_pProxy, DS_KIND_PRIORITY, this);
            return;
        }
}

RValue* CDS_Priority::FindPriority(const RValue* value)
{
    for (int32_t i = 0; i < m_count; ++i)
        if (DS_Equal(&m_pValues[i], value))
            return &m_pPriorities[i];
    return nullptr;
}

int32_t CDS_Priority::Select(int sign) const
{
    if (m_count == 0)
        return -1;
    int32_t best = 0;
    // The strict comparison keeps the earliest index on ties. With priorities 3, 7, 7, sign 1
    // picks index 1 and sign -1 picks index 0.
    for (int32_t i = 1; i < m_count; ++i)
        if (sign * DS_Compare(&m_pPriorities[i], &m_pPriorities[best]) > 0)
            best = i;
    return best;
}

RValue* CDS_Priority::FindMax()
{
    const int32_t i = Select(1);
    return i >= 0 ? &m_pValues[i] : nullptr;
}

RValue* CDS_Priority::FindMin()
{
    const int32_t i = Select(-1);
    return i >= 0 ? &m_pValues[i] : nullptr;
}

// The last element fills the hole.
void CDS_Priority::RemoveAt(int32_t i)
{
    // Only the priority is released here. The caller must already have moved out or released the
    // value at i, and i must be a live index. Removing index 0 from A, B, C leaves C, B.
    DS_Release(&m_pPriorities[i]);
    --m_count;
    m_pValues[i] = m_pValues[m_count];
    m_pPriorities[i] = m_pPriorities[m_count];
    // The old last slots still duplicate what was moved into the hole, so they are blanked to
    // leave one owner.
    RValue_FromReal(&m_pValues[m_count], 0.0);
    RValue_FromReal(&m_pPriorities[m_count], 0.0);
}

void CDS_Priority::DeleteMax(RValue* out)
{
    const int32_t i = Select(1);
    // Set first so that the caller gets the number 0 when the queue is empty.
    RValue_FromReal(out, 0.0);
    if (i < 0)
        return;
    *out = m_pValues[i];
    RemoveAt(i);
}

void CDS_Priority::DeleteMin(RValue* out)
{
    const int32_t i = Select(-1);
    RValue_FromReal(out, 0.0);
    if (i < 0)
        return;
    *out = m_pValues[i];
    RemoveAt(i);
}

void CDS_Priority::DeleteValue(const RValue* value)
{
    for (int32_t i = 0; i < m_count; ++i)
        if (DS_Equal(&m_pValues[i], value))
        {
            // Nobody takes this value over, unlike in DeleteMax and DeleteMin, so it is released
            // before RemoveAt overwrites its slot.
            DS_Release(&m_pValues[i]);
            RemoveAt(i);
            return;
        }
}

void CDS_Priority::Clear()
{
    m_count = 0;
    DS_ReleaseSlots(m_pValues, 0, m_valueCapacity);
    DS_ReleaseSlots(m_pPriorities, 0, m_priorityCapacity);
    MemoryManager::Free(m_pValues);
    MemoryManager::Free(m_pPriorities);
    m_pValues = nullptr;
    m_pPriorities = nullptr;
    // With both capacities at 0 the next Add allocates afresh, so a cleared object can be used
    // again.
    m_valueCapacity = 0;
    m_priorityCapacity = 0;
    DS_GCProxy_Release(&m_pProxy);
}

void CDS_Priority::Assign(const CDS_Priority* source)
{
    if (source == this)
        return;
    const bool sourceHasProxy = source->m_pProxy != nullptr;
    DS_AssignStorage(&m_pValues, &m_valueCapacity, m_valueCapacity, source->m_pValues, source->m_valueCapacity,
                     sourceHasProxy, &m_pProxy, DS_KIND_PRIORITY, this);
    DS_AssignStorage(&m_pPriorities, &m_priorityCapacity, m_priorityCapacity, source->m_pPriorities,
                     source->m_priorityCapacity, sourceHasProxy, &m_pProxy, DS_KIND_PRIORITY, this);
    m_count = source->m_count;
}

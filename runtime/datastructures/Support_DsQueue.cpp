/*
 * Holds a queue in a flat array with two moving indexes: Enqueue writes at m_tail and Dequeue
 * takes from m_head, leaving blanked slots behind it. Dequeue slides the live elements to the
 * front once enough slots are spent, so pointers from Head and Tail do not outlast a change to the
 * queue.
 */
#include "runtime/datastructures/Support_DsQueue.h"

#include "base/memory/MemoryManager.h"
#include "runtime/datastructures/Support_DsGCProxy.h"
#include "runtime/datastructures/Support_DsSlots.h"
#include "runtime/datastructures/Support_DsValue.h"

#include <cstring>

CDS_Queue::~CDS_Queue()
{
    Clear();
    MemoryManager::Free(m_pItems);
    m_pItems = nullptr;
}

void CDS_Queue::Enqueue(const RValue* value)
{
    if (m_tail >= m_capacity)
    {
        m_capacity = m_tail + 16;
        DS_ResizeSlots(&m_pItems, m_capacity);
    }
    DS_StoreSlot(&m_pItems[m_tail], value, &m_pProxy, DS_KIND_QUEUE, this);
    ++m_tail;
}

bool CDS_Queue::Dequeue(RValue* out)
{
    if (m_head == m_tail)
        return false;
    *out = m_pItems[m_head];
    // The value now belongs to out, so the slot must not keep a second copy for Clear to release.
    RValue_FromReal(&m_pItems[m_head], 0.0);
    ++m_head;
    // Live elements move back to the front once most of the array is spent.
    if (m_head > 16 && m_head > m_tail / 2)
    {
        // With tail 40, the dequeue that brings head to 21 moves 19 elements to slots 0 to 18,
        // blanks 19 to 39 and sets tail to 19.
        const int32_t live = m_tail - m_head;
        std::memmove(m_pItems, &m_pItems[m_head], static_cast<size_t>(live) * sizeof(RValue));
        // This needs the old m_tail, so it runs before the indexes are reset.
        for (int32_t i = live; i < m_tail; ++i)
            RValue_FromReal(&m_pItems[i], 0.0);
        m_tail = live;
        m_head = 0;
    }
    return true;
}

RValue* CDS_Queue::Head() { return m_head != m_tail ? &m_pItems[m_head] : nullptr; }

RValue* CDS_Queue::Tail() { return m_head != m_tail ? &m_pItems[m_tail - 1] : nullptr; }

// The storage stays and is resized at the next growth.
void CDS_Queue::Clear()
{
    DS_ReleaseSlots(m_pItems, 0, m_capacity);
    m_head = 0;
    m_tail = 0;
    // Zero sends the next Enqueue through DS_ResizeSlots, although m_pItems may still be
    // allocated.
    m_capacity = 0;
    DS_GCProxy_Release(&m_pProxy);
}

void CDS_Queue::Assign(const CDS_Queue* source)
{
    if (source == this)
        return;
    DS_AssignStorage(&m_pItems, &m_capacity, m_capacity, source->m_pItems, source->m_capacity,
                     source->m_pProxy != nullptr, &m_pProxy, DS_KIND_QUEUE, this);
    // Both indexes are copied as they are, so spent slots at the front of the source stay spent
    // here.
    m_tail = source->m_tail;
    m_head = source->m_head;
}

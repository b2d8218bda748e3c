/*
 * Keeps script values in one contiguous array whose live elements are the slots below m_count. New
 * values enter through Store, which hands the slot helper this list and its proxy, while shifting,
 * swapping and sorting move raw slots and leave references alone. Insert and Delete therefore
 * blank the slot that a shift leaves duplicated, so that one reference keeps one owner. Clear also
 * destroys the lists and maps that elements own by mark, and the destructor runs it before freeing
 * the array.
 */
#include "runtime/datastructures/Support_DsList.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/support/Random.h"
#include "runtime/datastructures/Support_DsGCProxy.h"
#include "runtime/datastructures/Support_DsNested.h"
#include "runtime/datastructures/Support_DsSlots.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
int CompareAscending(const void* a, const void* b)
{
    return DS_Compare(static_cast<const RValue*>(a), static_cast<const RValue*>(b));
}
int CompareDescending(const void* a, const void* b)
{
    return -DS_Compare(static_cast<const RValue*>(a), static_cast<const RValue*>(b));
}
} // namespace

CDS_List::~CDS_List()
{
    Clear();
    MemoryManager::Free(m_pItems);
    m_pItems = nullptr;
    DS_GCProxy_Release(&m_pProxy);
}

void CDS_List::GrowTo(int32_t capacity)
{
    DS_ResizeSlots(&m_pItems, capacity);
    m_capacity = capacity;
}

void CDS_List::Store(RValue* slot, const RValue* value) { DS_StoreSlot(slot, value, &m_pProxy, DS_KIND_LIST, this); }

void CDS_List::Add(const RValue* value)
{
    // Growth is an eighth of the capacity but at least 16 slots: a full list of 200 goes to 225,
    // an unused one to 16.
    if (m_count >= m_capacity)
        GrowTo(m_count + std::max(16, m_capacity >> 3));
    Store(&m_pItems[m_count], value);
    ++m_count;
}

void CDS_List::Insert(int32_t pos, const RValue* value)
{
    if (pos < 0 || pos > m_count)
        return;
    if (m_count >= m_capacity)
        GrowTo(m_capacity + 16);
    std::memmove(&m_pItems[pos + 1], &m_pItems[pos], static_cast<size_t>(m_count - pos) * sizeof(RValue));
    // After the shift this slot still has the bits of the element now at pos + 1. Blanking it
    // keeps Store from taking them for an old value of its own.
    RValue_FromReal(&m_pItems[pos], 0.0);
    Store(&m_pItems[pos], value);
    ++m_count;
}

void CDS_List::Set(int32_t pos, const RValue* value, RValue* previous)
{
    if (pos < 0)
    {
        ReportError("DS_LIST index is negative (%d)\n", pos);
        return;
    }
    // A position whose count and growth cannot be represented stores nothing.
    if (pos > INT32_MAX - 17)
        return;
    if (pos >= m_count)
        m_count = pos + 1;
    // The limit above keeps pos + 17 within int32_t. Setting position 20 in an empty, unallocated
    // list makes the count 21 and the capacity 37.
    if (m_count >= m_capacity)
        GrowTo(m_count + 16);
    // The old value has to be copied out before Store replaces it.
    if (previous != nullptr)
        DS_CopyOut(previous, &m_pItems[pos]);
    Store(&m_pItems[pos], value);
}

void CDS_List::Replace(int32_t pos, const RValue* value)
{
    if (pos < 0 || pos >= m_count)
        return;
    Store(&m_pItems[pos], value);
}

void CDS_List::Delete(int32_t pos)
{
    if (pos < 0 || pos >= m_count)
        return;
    DS_Release(&m_pItems[pos]);
    std::memmove(&m_pItems[pos], &m_pItems[pos + 1], static_cast<size_t>(m_count - pos - 1) * sizeof(RValue));
    --m_count;
    // The vacated slot holds a stale copy of the last element, or the released value itself when
    // pos was last, so it becomes a plain number.
    RValue_FromReal(&m_pItems[m_count], 0.0);
}

int32_t CDS_List::FindIndex(const RValue* value) const
{
    for (int32_t i = 0; i < m_count; ++i)
        if (DS_Equal(&m_pItems[i], value))
            return i;
    return -1;
}

RValue* CDS_List::GetItem(int32_t pos)
{
    if (pos < 0 || pos >= m_count)
        return nullptr;
    return &m_pItems[pos];
}

void CDS_List::Clear()
{
    DsLock lock;
    m_clearing = true;
    for (int32_t i = 0; i < m_count; ++i)
    {
        // This must precede the release, because the mark and the number naming the owned
        // structure are read from the element.
        DS_DestroyNested(&m_pItems[i]);
        DS_Release(&m_pItems[i]);
        m_pItems[i].v64 = 0;
        m_pItems[i].kind = VALUE_UNDEFINED;
    }
    m_count = 0;
    m_clearing = false;
    DS_GCProxy_Release(&m_pProxy);
}

void CDS_List::Shuffle()
{
    // Eight random swaps per element, so 24 for three; an empty list never asks for a random
    // index.
    for (int32_t n = 0; n < m_count * 8; ++n)
    {
        const int i = Random_Int(m_count);
        const int j = Random_Int(m_count);
        std::swap(m_pItems[i], m_pItems[j]);
    }
}

void CDS_List::Sort(bool ascending)
{
    // qsort is not stable, so elements that compare equal may end up in either order.
    if (m_count > 1)
        std::qsort(m_pItems, static_cast<size_t>(m_count), sizeof(RValue), ascending ? CompareAscending : CompareDescending);
}

void CDS_List::Assign(const CDS_List* source)
{
    if (source == this)
        return;
    DS_AssignStorage(&m_pItems, &m_capacity, m_capacity, source->m_pItems, source->m_capacity,
                     source->m_pProxy != nullptr, &m_pProxy, DS_KIND_LIST, this);
    m_count = source->m_count;
}

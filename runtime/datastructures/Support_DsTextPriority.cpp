/*
 * Writes a priority queue as a count followed by two blocks, and reads it back into two parallel
 * arrays. Index i in one array belongs to index i in the other, so keeping storage order keeps
 * each value with its priority. The reader checks the version, clears, sizes both arrays alike and
 * then fills them one after the other.
 */
#include "runtime/datastructures/Support_DsTextPriority.h"

#include "runtime/code/ScopedValue.h"
#include "runtime/datastructures/Support_DsPriority.h"
#include "runtime/datastructures/Support_DsSlots.h"
#include "runtime/datastructures/Support_DsTextValue.h"
#include "runtime/datastructures/Support_DsValue.h"

namespace
{
// Fills either array; both store through the queue's single proxy.
void ReadSlots(CStream* stream, DsTextEncoding encoding, RValue* slots, int32_t count, CDS_Priority* priority)
{
    for (int32_t i = 0; i < count; ++i)
    {
        ScopedValue value;
        DS_ReadValue(stream, &value.value, encoding);
        DS_StoreSlot(&slots[i], &value.value, &priority->m_pProxy, DS_KIND_PRIORITY, priority);
    }
}
} // namespace

char* DsPriority_WriteText(const CDS_Priority* priority)
{
    CStream stream;
    DsText_WriteVersion(&stream, DS_TEXT_PRIORITY);
    stream.WriteInt32(priority->m_count);
    for (int32_t i = 0; i < priority->m_count; ++i)
        DS_WriteValue(&stream, &priority->m_pPriorities[i]);
    for (int32_t i = 0; i < priority->m_count; ++i)
        DS_WriteValue(&stream, &priority->m_pValues[i]);
    return stream.ToHexText();
}

bool DsPriority_ReadText(CDS_Priority* priority, const char* text, bool legacy)
{
    CStream stream;
    DsTextEncoding encoding;
    if (!DsText_ReadVersion(&stream, text, DS_TEXT_PRIORITY, legacy, &encoding))
        return false;
    priority->Clear();
    // Every element has a priority record and a value record.
    const int32_t count = DsText_ReadCount(&stream, 8);
    // The count was bounded by 8 bytes for each element, so 80 remaining bytes allow at most 10.
    // Both arrays need this same length, since m_count covers the two.
    DS_ResizeSlots(&priority->m_pPriorities, count);
    DS_ResizeSlots(&priority->m_pValues, count);
    priority->m_priorityCapacity = count;
    priority->m_valueCapacity = count;
    priority->m_count = count;
    // Nothing in the stream marks where one block ends, so the two calls must keep the writer's
    // order; swapped, they would exchange priorities and values.
    ReadSlots(&stream, encoding, priority->m_pPriorities, count, priority);
    ReadSlots(&stream, encoding, priority->m_pValues, count, priority);
    return true;
}

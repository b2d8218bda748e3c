/*
 * Saves a queue as its raw storage together with the positions of head and tail, and restores it
 * the same way. Because whole storage is written, the two indices stay meaningful without moving
 * elements. The reader clears the queue after the version check, bounds the header and then fills
 * the slots.
 */
#include "runtime/datastructures/Support_DsTextQueue.h"

#include "runtime/code/ScopedValue.h"
#include "runtime/datastructures/Support_DsQueue.h"
#include "runtime/datastructures/Support_DsSlots.h"
#include "runtime/datastructures/Support_DsTextValue.h"
#include "runtime/datastructures/Support_DsValue.h"

#include <algorithm>

char* DsQueue_WriteText(const CDS_Queue* queue)
{
    CStream stream;
    DsText_WriteVersion(&stream, DS_TEXT_QUEUE);
    stream.WriteInt32(queue->m_tail);
    stream.WriteInt32(queue->m_head);
    stream.WriteInt32(queue->m_capacity);
    for (int32_t i = 0; i < queue->m_capacity; ++i)
        DS_WriteValue(&stream, &queue->m_pItems[i]);
    return stream.ToHexText();
}

bool DsQueue_ReadText(CDS_Queue* queue, const char* text, bool legacy)
{
    CStream stream;
    DsTextEncoding encoding;
    if (!DsText_ReadVersion(&stream, text, DS_TEXT_QUEUE, legacy, &encoding))
        return false;
    queue->Clear();
    // Tail comes before head in the text, and the three reads must follow that order.
    const int32_t tail = stream.ReadInt32();
    const int32_t head = stream.ReadInt32();
    const int32_t capacity = DsText_ReadCount(&stream, 4);
    DS_ResizeSlots(&queue->m_pItems, capacity);
    queue->m_capacity = capacity;
    // A damaged header must not name slots the storage lacks.
    queue->m_tail = std::clamp(tail, 0, capacity);
    // Bounding head by the corrected tail keeps 0 <= head <= tail <= capacity. With capacity 8, a
    // tail of 20 and a head of 12 both become 8, which leaves an empty queue.
    queue->m_head = std::clamp(head, 0, queue->m_tail);
    for (int32_t i = 0; i < capacity; ++i)
    {
        ScopedValue value;
        DS_ReadValue(&stream, &value.value, encoding);
        DS_StoreSlot(&queue->m_pItems[i], &value.value, &queue->m_pProxy, DS_KIND_QUEUE, queue);
    }
    return true;
}

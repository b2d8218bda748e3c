/*
 * Writes a stack from the bottom up and rebuilds it in the same order, so the last record read is
 * the top again. The reader fills the slots directly instead of calling Push, after checking the
 * version and clearing the old contents.
 */
#include "runtime/datastructures/Support_DsTextStack.h"

#include "runtime/code/ScopedValue.h"
#include "runtime/datastructures/Support_DsSlots.h"
#include "runtime/datastructures/Support_DsStack.h"
#include "runtime/datastructures/Support_DsTextValue.h"
#include "runtime/datastructures/Support_DsValue.h"

char* DsStack_WriteText(const CDS_Stack* stack)
{
    CStream stream;
    DsText_WriteVersion(&stream, DS_TEXT_STACK);
    stream.WriteInt32(stack->m_count);
    for (int32_t i = 0; i < stack->m_count; ++i)
        DS_WriteValue(&stream, &stack->m_pItems[i]);
    return stream.ToHexText();
}

bool DsStack_ReadText(CDS_Stack* stack, const char* text, bool legacy)
{
    CStream stream;
    DsTextEncoding encoding;
    if (!DsText_ReadVersion(&stream, text, DS_TEXT_STACK, legacy, &encoding))
        return false;
    stack->Clear();
    const int32_t count = DsText_ReadCount(&stream, 4);
    DS_ResizeSlots(&stack->m_pItems, count);
    // Capacity equals the count, so the next Push reallocates: a stack read with 5 elements then
    // grows to 21 slots.
    stack->m_capacity = count;
    stack->m_count = count;
    for (int32_t i = 0; i < count; ++i)
    {
        ScopedValue value;
        DS_ReadValue(&stream, &value.value, encoding);
        DS_StoreSlot(&stack->m_pItems[i], &value.value, &stack->m_pProxy, DS_KIND_STACK, stack);
    }
    return true;
}

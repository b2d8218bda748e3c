/*
 * Writes a list as a count and its value records, and rebuilds it from such a text. The reader
 * accepts the version first, then clears, sizes the storage in one step and fills the slots in
 * order.
 */
#include "runtime/datastructures/Support_DsTextList.h"

#include "runtime/code/ScopedValue.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsSlots.h"
#include "runtime/datastructures/Support_DsTextValue.h"
#include "runtime/datastructures/Support_DsValue.h"

char* DsList_WriteText(const CDS_List* list)
{
    CStream stream;
    DsText_WriteVersion(&stream, DS_TEXT_LIST);
    stream.WriteInt32(list->m_count);
    for (int32_t i = 0; i < list->m_count; ++i)
        DS_WriteValue(&stream, &list->m_pItems[i]);
    return stream.ToHexText();
}

bool DsList_ReadText(CDS_List* list, const char* text, bool legacy)
{
    CStream stream;
    DsTextEncoding encoding;
    if (!DsText_ReadVersion(&stream, text, DS_TEXT_LIST, legacy, &encoding))
        return false;
    list->Clear();
    // A record takes at least 4 bytes, so 40 remaining bytes admit at most 10 elements, whatever
    // the text claims.
    const int32_t count = DsText_ReadCount(&stream, 4);
    // The new slots read as the number 0, which gives DS_StoreSlot a valid old value to release.
    DS_ResizeSlots(&list->m_pItems, count);
    list->m_capacity = count;
    list->m_count = count;
    for (int32_t i = 0; i < count; ++i)
    {
        ScopedValue value;
        DS_ReadValue(&stream, &value.value, encoding);
        DS_StoreSlot(&list->m_pItems[i], &value.value, &list->m_pProxy, DS_KIND_LIST, list);
    }
    return true;
}

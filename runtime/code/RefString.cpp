/*
 * Makes, frees and hashes shared string records. The three creators differ in who owns the text: a
 * fresh copy, a block taken over, or a borrowed pointer. All go through NewRecord, and the static
 * bit in the length carries the ownership on to RefString_Free, which RefString_Release calls when
 * the last reference goes.
 */
#include "runtime/code/RefString.h"

#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "base/support/Common.h"

#include <cstring>

namespace
{
RefString* NewRecord(const char* text, int32_t length)
{
    auto* record = static_cast<RefString*>(MemoryManager::Alloc(sizeof(RefString), __FILE__, __LINE__, false));
    if (record == nullptr)
        return nullptr;
    record->m_pText = text;
    record->m_refCount = 1;
    record->m_length = length;
    record->m_hash = 0;
    record->m_keyEpoch = 0;
    record->m_pKeyEntry = nullptr;
    return record;
}
} // namespace

RefString* RefString_Create(const char* text)
{
    if (text == nullptr)
        return NewRecord(nullptr, 0);
    const size_t length = strlen(text);
    char* copy = VM_StrDup(text);
    if (copy == nullptr)
        return nullptr;
    RefString* record = NewRecord(copy, static_cast<int32_t>(length));
    // No record owns the copy yet, so it has to be freed here or it would leak.
    if (record == nullptr)
        VM_Free(copy);
    return record;
}

RefString* RefString_Adopt(char* text, int32_t length)
{
    RefString* record = NewRecord(text, length);
    if (record == nullptr)
        VM_Free(text);
    return record;
}

RefString* RefString_CreateStatic(const char* text)
{
    if (text == nullptr)
        return NewRecord(nullptr, 0);
    // A five-byte text is stored as 0x80000005; RefString_Length masks the bit off and gives 5
    // again.
    const auto length = static_cast<uint32_t>(strlen(text)) | REFSTRING_STATIC_BIT;
    return NewRecord(text, static_cast<int32_t>(length));
}

void RefString_Free(RefString* record)
{
    // The ownership test reads m_length, so it must run before the length is cleared below.
    if (!RefString_IsStatic(record) && record->m_pText != nullptr)
        VM_Free(const_cast<char*>(record->m_pText));
    record->m_pText = nullptr;
    record->m_length = 0;
    MemoryManager::Free(record);
}

uint32_t RefString_HashSlow(RefString* record)
{
    if (record == nullptr || record->m_pText == nullptr)
        return 0xFFFFFFFFu;
    const uint32_t hash = Crc32_String(record->m_pText);
    std::atomic_ref<uint32_t>(record->m_hash).store(hash, std::memory_order_relaxed);
    return hash;
}

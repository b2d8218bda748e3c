// The reference-counted string record held by string values. Texts are
// immutable; a record whose length has the static bit points at text it
// does not own and never frees. The count changes atomically, so values that
// share a record may be copied and released on several threads without a
// lock.
#pragma once

#include <atomic>
#include <cstdint>

constexpr uint32_t REFSTRING_STATIC_BIT = 0x80000000u;

struct RefString
{
    const char* m_pText; // null for the empty string made from a null text
    int32_t m_refCount;
    int32_t m_length; // byte length; bit 31 marks static text
    // The text's hash for map lookups, worked out on the first one; 0 until
    // then (a text whose hash is 0 is hashed on every lookup).
    uint32_t m_hash;
    // The map entry whose key this record last was, and the maps' removal
    // epoch then: while no map entry has been freed since, a lookup with
    // this record finds its entry without the map's index. Read and written
    // by the map code under its lock; the record's pool block had room.
    uint32_t m_keyEpoch;
    void* m_pKeyEntry;
};

// A new record with count 1 holding a managed copy of the text; null when
// the record cannot be allocated.
RefString* RefString_Create(const char* text);
// A new record with count 1 that takes over a memory-managed text of the
// given length; the text is freed when the record cannot be allocated.
RefString* RefString_Adopt(char* text, int32_t length);
// A new record with count 1 pointing at the text without copying it.
RefString* RefString_CreateStatic(const char* text);

// A holder that copies its reference needs no ordering: the record stays
// alive through the reference it already holds.
inline void RefString_AddRef(RefString* record)
{
    std::atomic_ref<int32_t>(record->m_refCount).fetch_add(1, std::memory_order_relaxed);
}
// The last release frees the record: acquire-release ordering makes every
// other holder's use of the text happen before the free.
void RefString_Free(RefString* record);
inline void RefString_Release(RefString* record)
{
    if (std::atomic_ref<int32_t>(record->m_refCount).fetch_sub(1, std::memory_order_acq_rel) == 1)
        RefString_Free(record);
}

inline bool RefString_IsStatic(const RefString* record)
{
    return (static_cast<uint32_t>(record->m_length) & REFSTRING_STATIC_BIT) != 0;
}
inline int32_t RefString_Length(const RefString* record)
{
    return record ? static_cast<int32_t>(static_cast<uint32_t>(record->m_length) & ~REFSTRING_STATIC_BIT) : 0;
}
// The text's CRC (Crc32_String), kept in the record after the first call;
// 0xFFFFFFFF for no record or no text. Texts never change, so racing first
// calls on two threads store the same value.
uint32_t RefString_HashSlow(RefString* record);
inline uint32_t RefString_Hash(RefString* record)
{
    const uint32_t hash =
        record != nullptr ? std::atomic_ref<uint32_t>(record->m_hash).load(std::memory_order_relaxed) : 0;
    return hash != 0 ? hash : RefString_HashSlow(record);
}

// The record's text, or the empty text when the record or its text is null.
inline const char* RefString_Text(const RefString* record)
{
    return (record && record->m_pText) ? record->m_pText : "";
}

// The reference-counted string record held by string values. Texts are
// immutable; a record whose length has the static bit points at text it
// does not own and never frees.
#pragma once

#include <cstdint>

constexpr uint32_t REFSTRING_STATIC_BIT = 0x80000000u;

struct RefString
{
    const char* m_pText; // null for the empty string made from a null text
    int32_t m_refCount;
    int32_t m_length; // byte length; bit 31 marks static text
};

// A new record with count 1 holding a managed copy of the text; null when
// the record cannot be allocated.
RefString* RefString_Create(const char* text);
// A new record with count 1 that takes over a memory-managed text of the
// given length; the text is freed when the record cannot be allocated.
RefString* RefString_Adopt(char* text, int32_t length);
// A new record with count 1 pointing at the text without copying it.
RefString* RefString_CreateStatic(const char* text);

inline void RefString_AddRef(RefString* record) { ++record->m_refCount; }
void RefString_Release(RefString* record);

inline bool RefString_IsStatic(const RefString* record)
{
    return (static_cast<uint32_t>(record->m_length) & REFSTRING_STATIC_BIT) != 0;
}
inline int32_t RefString_Length(const RefString* record)
{
    return record ? static_cast<int32_t>(static_cast<uint32_t>(record->m_length) & ~REFSTRING_STATIC_BIT) : 0;
}
// The record's text, or the empty text when the record or its text is null.
inline const char* RefString_Text(const RefString* record)
{
    return (record && record->m_pText) ? record->m_pText : "";
}

// The re-entrant lock that serialises releases of string references.
void RefString_Lock();
void RefString_Unlock();

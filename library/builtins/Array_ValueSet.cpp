/*
 * Looks values up by hash first and by equality second. The entries sit in a vector and the
 * multimap stores their indices, so both must be extended together.
 */
#include "library/builtins/Array_ValueSet.h"

#include "library/builtins/Array_Search.h"
#include "runtime/code/ValueConversion.h"

Array_ValueSet::~Array_ValueSet()
{
    for (Entry& e : m_entries)
        RValue_Destroy(&e.value);
}

int32_t* Array_ValueSet::Find(const RValue* value)
{
    const auto [first, last] = m_byHash.equal_range(RValue_GetHash(value));
    // Unequal values can share a hash, so the comparison has the last word.
    for (auto it = first; it != last; ++it)
        if (Array_ValuesEqual(&m_entries[it->second].value, value))
            return &m_entries[it->second].number;
    return nullptr;
}

bool Array_ValueSet::Insert(const RValue* value, int32_t number)
{
    if (Find(value) != nullptr)
        return false;
    // Growing the vector may move the entries, which is why the map holds indices. A pointer from
    // Find is good only until the next successful Insert.
    m_entries.push_back({});
    RValue_CopyConstruct(&m_entries.back().value, value);
    m_entries.back().number = number;
    m_byHash.emplace(RValue_GetHash(value), m_entries.size() - 1);
    return true;
}

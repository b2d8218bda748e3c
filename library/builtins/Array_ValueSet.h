// A set of script values keyed by their hash and compared by the array
// builtins' value equality, each value with a number (the level of the
// intersection). The set holds counted copies of its values.
#pragma once

#include "runtime/code/RValue.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class Array_ValueSet
{
public:
    Array_ValueSet() = default;
    ~Array_ValueSet();
    Array_ValueSet(const Array_ValueSet&) = delete;
    Array_ValueSet& operator=(const Array_ValueSet&) = delete;

    // The number stored with an equal value, or null when none is present.
    int32_t* Find(const RValue* value);
    // Adds the value with the number; false (nothing added) when an equal
    // value is present.
    bool Insert(const RValue* value, int32_t number = 0);

private:
    struct Entry
    {
        RValue value;
        int32_t number;
    };
    std::vector<Entry> m_entries;
    std::unordered_multimap<uint32_t, size_t> m_byHash;
};

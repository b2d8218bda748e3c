// A growable list of instance pointers without repeats, for the step-wide
// change lists (activation changes, object changes). Memory comes from the
// memory manager and is kept for reuse when the list is emptied.
#pragma once

#include "base/memory/MemoryManager.h"

#include <cstdint>

class CInstance;

class InstancePointerList
{
public:
    // Appends the instance unless it is already listed; returns its index.
    int32_t AddUnique(CInstance* instance)
    {
        for (int32_t i = 0; i < m_count; ++i) {
            if (m_items[i] == instance)
                return i;
        }
        if (m_count == m_capacity) {
            m_capacity = m_capacity == 0 ? 16 : m_capacity * 2;
            MemoryManager::ReAllocInto(&m_items, sizeof(CInstance*) * static_cast<uint64_t>(m_capacity), __FILE__,
                                       __LINE__);
        }
        m_items[m_count] = instance;
        return m_count++;
    }

    void Remove(CInstance* instance)
    {
        int32_t kept = 0;
        for (int32_t i = 0; i < m_count; ++i) {
            if (m_items[i] != instance)
                m_items[kept++] = m_items[i];
        }
        m_count = kept;
    }

    int32_t Count() const { return m_count; }
    CInstance* At(int32_t index) const { return m_items[index]; }
    void Clear() { m_count = 0; }

private:
    CInstance** m_items = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};

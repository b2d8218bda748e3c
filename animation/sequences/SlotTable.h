// The tables of sequences, sequence instances and animation curves: owned
// object pointers by index. A new object takes the first free slot (the
// table doubles when full) and slots are never compacted, so an index stays
// valid for the object's life. Objects in a table are held by the
// collector's root container; leaving the table hands them to the collector.
// The tables live for the process: game end empties them with Clear.
#pragma once

#include "base/memory/MemoryManager.h"
#include "runtime/objects/GCObjectContainer.h"

#include <cstdint>

template <typename T>
class SlotTable
{
public:
    SlotTable() = default;
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    // Stores the object in the first free slot and returns the slot.
    int32_t Add(T* object)
    {
        if (m_count == m_capacity)
            Grow();
        int32_t slot = 0;
        while (m_items[slot] != nullptr)
            ++slot;
        m_items[slot] = object;
        ++m_count;
        GC_AddToRootContainer(object);
        return slot;
    }

    // The slot's object; null for an index outside the table or an empty slot.
    T* Get(int32_t index) const
    {
        return index >= 0 && index < m_capacity ? m_items[index] : nullptr;
    }

    bool Contains(const T* object) const
    {
        for (int32_t i = 0; i < m_capacity; ++i)
            if (object != nullptr && m_items[i] == object)
                return true;
        return false;
    }

    // Empties the object's slot; false when the table does not hold it.
    bool Remove(const T* object)
    {
        for (int32_t i = 0; i < m_capacity; ++i)
            if (object != nullptr && m_items[i] == object)
            {
                m_items[i] = nullptr;
                --m_count;
                GC_RemoveFromRootContainer(const_cast<T*>(object));
                return true;
            }
        return false;
    }

    // Empties every slot and frees the array.
    void Clear()
    {
        for (int32_t i = 0; i < m_capacity; ++i)
            if (T* object = m_items[i])
            {
                m_items[i] = nullptr;
                GC_RemoveFromRootContainer(object);
            }
        MemoryManager::Free(m_items);
        m_items = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }

private:
    void Grow()
    {
        const int32_t capacity = m_capacity == 0 ? 1 : m_capacity * 2;
        MemoryManager::ReAllocInto(&m_items, sizeof(T*) * static_cast<uint64_t>(capacity), __FILE__, __LINE__);
        for (int32_t i = m_capacity; i < capacity; ++i)
            m_items[i] = nullptr;
        m_capacity = capacity;
    }

    T** m_items = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};

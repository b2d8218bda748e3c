// A table of records addressed by id, as particle types and systems are
// kept: a new record takes the first empty slot, the table grows by exactly
// one slot when none is empty, and slots are never compacted, so ids stay
// valid until their record is removed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

template <typename T>
class ParticleSlotTable
{
public:
    T* Get(int32_t id) const
    {
        return id >= 0 && id < Length() ? m_slots[static_cast<size_t>(id)].get() : nullptr;
    }

    int32_t Length() const { return static_cast<int32_t>(m_slots.size()); }

    // A new default record; returns its id.
    int32_t Add()
    {
        size_t id = 0;
        while (id < m_slots.size() && m_slots[id] != nullptr)
            ++id;
        if (id == m_slots.size())
            m_slots.emplace_back();
        m_slots[id] = std::make_unique<T>();
        return static_cast<int32_t>(id);
    }

    // Runs change on the record when the id names one.
    template <typename Change>
    void With(int32_t id, Change change) const
    {
        if (T* record = Get(id))
            change(*record);
    }

    void Remove(int32_t id)
    {
        if (Get(id) != nullptr)
            m_slots[static_cast<size_t>(id)].reset();
    }

    void Clear()
    {
        m_slots.clear();
        m_slots.shrink_to_fit();
    }

    // Used slots; *highest the highest used id (-1 when none), *allocated
    // the table length.
    int32_t CountSlots(int32_t* highest, int32_t* allocated) const
    {
        int32_t used = 0;
        *highest = -1;
        for (int32_t id = 0; id < Length(); ++id) {
            if (m_slots[static_cast<size_t>(id)] != nullptr) {
                ++used;
                *highest = id;
            }
        }
        *allocated = Length();
        return used;
    }

private:
    std::vector<std::unique_ptr<T>> m_slots;
};

// CHashIndex: an open-addressed index from full hashes to the payloads of
// a chained table. The chains keep their fixed bucket count (and the order
// they give walks and saved texts); the index grows, so a lookup costs the
// same at any size. Linear probing: payloads under one hash sit along the
// probe run in the order they were added, and removal shifts the run back
// so no tombstones build up.
#pragma once

#include "base/memory/HugePages.h"
#include "base/memory/MemoryManager.h"

#include <cstdint>

template <typename Payload>
class CHashIndex
{
public:
    CHashIndex() = default;
    ~CHashIndex() { MemoryManager::Free(m_pSlots); }
    CHashIndex(const CHashIndex&) = delete;
    CHashIndex& operator=(const CHashIndex&) = delete;

    // The first payload added under the hash that matches.
    template <typename Match>
    Payload* Find(uint32_t hash, Match&& match) const
    {
        if (m_pSlots == nullptr)
            return nullptr;
        for (uint32_t i = Home(hash);; i = (i + 1) & m_mask)
        {
            const Slot& slot = m_pSlots[i];
            if (slot.payload == nullptr)
                return nullptr;
            if (slot.hash == hash && match(slot.payload))
                return slot.payload;
        }
    }

    void Add(uint32_t hash, Payload* payload)
    {
        // At most half full, so probe runs stay short.
        if (m_pSlots == nullptr || (m_count + 1) * 2 > m_mask + 1)
            Grow();
        Place(hash, payload);
        ++m_count;
    }

    void Remove(uint32_t hash, const Payload* payload)
    {
        if (m_pSlots == nullptr)
            return;
        uint32_t hole = Home(hash);
        while (m_pSlots[hole].payload != payload)
        {
            if (m_pSlots[hole].payload == nullptr)
                return;
            hole = (hole + 1) & m_mask;
        }
        // Each later slot of the run moves into the hole unless its home
        // lies cyclically after the hole.
        for (uint32_t next = (hole + 1) & m_mask; m_pSlots[next].payload != nullptr; next = (next + 1) & m_mask)
        {
            const uint32_t home = Home(m_pSlots[next].hash);
            if (((next - home) & m_mask) >= ((next - hole) & m_mask))
            {
                m_pSlots[hole] = m_pSlots[next];
                hole = next;
            }
        }
        m_pSlots[hole] = Slot{};
        --m_count;
    }

    void Clear()
    {
        MemoryManager::Free(m_pSlots);
        m_pSlots = nullptr;
        m_mask = 0;
        m_shift = 32;
        m_count = 0;
    }

private:
    struct Slot
    {
        uint32_t hash;
        Payload* payload;
    };

    // Fibonacci hashing spreads hashes whose low bits repeat.
    uint32_t Home(uint32_t hash) const { return m_shift >= 32 ? 0 : (hash * 2654435769u) >> m_shift; }

    void Place(uint32_t hash, Payload* payload)
    {
        uint32_t i = Home(hash);
        while (m_pSlots[i].payload != nullptr)
            i = (i + 1) & m_mask;
        m_pSlots[i] = Slot{hash, payload};
    }

    void Grow()
    {
        const uint32_t oldSize = m_pSlots != nullptr ? m_mask + 1 : 0;
        Slot* old = m_pSlots;
        const uint32_t size = oldSize == 0 ? 16 : oldSize * 2;
        m_pSlots = static_cast<Slot*>(HugePages_AllocCleared(sizeof(Slot) * uint64_t{size}, __FILE__, __LINE__));
        m_mask = size - 1;
        m_shift = 32 - Log2(size);
        // Starting after an empty slot moves each probe run whole, so nodes
        // under one hash keep their order.
        uint32_t start = 0;
        while (start < oldSize && old[start].payload != nullptr)
            ++start;
        for (uint32_t k = 0; k < oldSize; ++k)
        {
            const Slot& slot = old[(start + k) & (oldSize - 1)];
            if (slot.payload != nullptr)
                Place(slot.hash, slot.payload);
        }
        MemoryManager::Free(old);
    }

    static uint32_t Log2(uint32_t powerOfTwo)
    {
        uint32_t bits = 0;
        while ((1u << bits) < powerOfTwo)
            ++bits;
        return bits;
    }

    Slot* m_pSlots = nullptr;
    uint32_t m_mask = 0;
    uint32_t m_shift = 32;
    uint32_t m_count = 0;
};

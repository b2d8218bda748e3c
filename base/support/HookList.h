// A short list of listeners that the layers above add at start-up: each is
// listed once, in the order added. Fixed capacity and constant-initialised,
// so it is empty, never unset, before the program's entry fills it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

template <typename Listener, int32_t Capacity>
class HookList
{
public:
    // One listed already stays where it is; false when the list is full.
    bool Add(Listener listener)
    {
        for (int32_t i = 0; i < m_count; ++i)
            if (m_items[i] == listener)
                return true;
        if (m_count == Capacity)
            return false;
        m_items[m_count++] = listener;
        return true;
    }

    std::span<const Listener> Items() const { return {m_items, static_cast<size_t>(m_count)}; }

private:
    Listener m_items[Capacity] = {};
    int32_t m_count = 0;
};

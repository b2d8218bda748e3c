/*
 * Tracks the containers being written in one shared sorted array, using binary search to spot an
 * address that is already there. A PrintGuardCall resets this state when no other call is in
 * progress, and entries insert and remove addresses as their scopes open and close. Entries must
 * end in reverse order, because each remembers the slot it was inserted at.
 */
#include "runtime/code/PrintGuard.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/NestingLimit.h"

#include <algorithm>

namespace
{
struct Guard
{
    const void** addresses = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t nesting = 0;
    int32_t depth = 0;
    bool tooDeep = false;
};

Guard g_guard;

void Grow()
{
    const int32_t capacity = g_guard.capacity == 0 ? 10 : g_guard.capacity + g_guard.capacity / 2;
    MemoryManager::ReAllocInto(&g_guard.addresses, sizeof(void*) * static_cast<uint64_t>(capacity), __FILE__, __LINE__);
    g_guard.capacity = capacity;
}
} // namespace

PrintGuardCall::PrintGuardCall() : m_outermost(g_guard.nesting == 0)
{
    if (m_outermost)
    {
        // Only the count is reset; the storage stays allocated for the next outermost call.
        g_guard.count = 0;
        g_guard.depth = 0;
        g_guard.tooDeep = false;
    }
    ++g_guard.nesting;
}

PrintGuardCall::~PrintGuardCall() { --g_guard.nesting; }

PrintGuardEntry::PrintGuardEntry(const void* address) : m_address(address), m_index(-1)
{
    if (g_guard.tooDeep || Nesting_TooDeep(g_guard.depth))
    {
        g_guard.tooDeep = true;
        m_tooDeep = true;
        return;
    }
    const void** end = g_guard.addresses + g_guard.count;
    const void** at = std::lower_bound(g_guard.addresses, end, address);
    // m_index stays -1 for a duplicate, so the destructor leaves the first entry's address and the
    // depth alone.
    if (at != end && *at == address)
        return;
    const auto index = static_cast<int32_t>(at - g_guard.addresses);
    if (g_guard.count == g_guard.capacity)
        Grow();
    // Opens a gap that keeps the order: entering 20 into 10, 30 gives index 1 and moves 30 up.
    std::copy_backward(g_guard.addresses + index, g_guard.addresses + g_guard.count,
                       g_guard.addresses + g_guard.count + 1);
    g_guard.addresses[index] = address;
    ++g_guard.count;
    ++g_guard.depth;
    m_index = index;
}

PrintGuardEntry::~PrintGuardEntry()
{
    if (m_index < 0)
        return;
    --g_guard.depth;
    if (m_index >= g_guard.count || g_guard.addresses[m_index] != m_address)
    {
        g_pMainConsole->Output("This should not happen\n");
        return;
    }
    std::copy(g_guard.addresses + m_index + 1, g_guard.addresses + g_guard.count, g_guard.addresses + m_index);
    --g_guard.count;
}

int32_t PrintGuard_Depth() { return g_guard.depth; }

bool PrintGuard_TooDeep() { return g_guard.tooDeep; }

/*
 * Hands out and takes back fixed-size cells for member values. An allocation pops the free list
 * first and turns to the bucket only when that list is empty; a released cell goes back to the
 * list, not to the bucket. Builds without pools bypass both and use the memory manager directly.
 */
#include "runtime/objects/MemberCellPool.h"

#include "base/memory/Bucket.h"
#include "base/memory/MemoryManager.h"
#include "base/threads/Mutex.h"

#include <cstring>

namespace
{
using MemberCellBucket = CBucket<16, 1048576, false>;
constinit MemberCellBucket g_MemberCellPool;
bool g_PoolReady = false;

// Freed cells, linked through their first word.
void* g_pFreeCells = nullptr;
int64_t g_FreeCellCount = 0;
} // namespace

void MemberCellPool_Init()
{
    if (g_PoolReady)
        return;
    g_MemberCellPool.Init();
    g_pFreeCells = nullptr;
    g_FreeCellCount = 0;
    g_PoolReady = true;
}

RValue* MemberCell_Alloc()
{
    // The sanitizer build gives every cell its own block so that a cell used
    // after its release is caught.
    if constexpr (!MemoryManager::kUsesPools)
        return static_cast<RValue*>(MemoryManager::Alloc(sizeof(RValue), __FILE__, __LINE__, false));
    if (g_pFreeCells != nullptr)
    {
        void* cell = g_pFreeCells;
        // The cell's first word holds the next free cell, so it must be read before the caller
        // overwrites it.
        std::memcpy(&g_pFreeCells, cell, sizeof(void*));
        --g_FreeCellCount;
        return static_cast<RValue*>(cell);
    }
    MemberCellPool_Init();
    return static_cast<RValue*>(g_MemberCellPool.Allocate(false));
}

void MemberCell_Free(RValue* cell)
{
    if constexpr (!MemoryManager::kUsesPools)
    {
        MemoryManager::Free(cell);
        return;
    }
    // Overwrites the start of the value, so anything it owned must already be released.
    std::memcpy(static_cast<void*>(cell), &g_pFreeCells, sizeof(void*));
    g_pFreeCells = cell;
    ++g_FreeCellCount;
}

int64_t MemberCellPool_FreeBytes()
{
    if (!g_PoolReady)
        return g_FreeCellCount * 16;
    // Listed cells still count as taken in the bucket, so they are added: 100 of them give 1600
    // bytes.
    return g_MemberCellPool.FreeBytes() + g_FreeCellCount * 16;
}

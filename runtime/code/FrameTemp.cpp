/*
 * Hands out bytes by moving a position through the current block and links in an extra block when
 * the rest is too short. Blocks stay where they are until the reset, so earlier pointers survive
 * later allocations.
 */
#include "runtime/code/FrameTemp.h"

#include "base/memory/MemoryManager.h"

namespace {

// Extra blocks carry an 8-byte link before their usable bytes.
struct ExtraBlock
{
    ExtraBlock* next;
    char* Bytes() { return reinterpret_cast<char*>(this + 1); }
};
static_assert(sizeof(ExtraBlock) == 8, "the link is 8 bytes");

struct FrameTempState
{
    char* base = nullptr;
    int32_t baseCapacity = 0;
    char* position = nullptr;
    int64_t remaining = 0;
    int32_t lastBlockSize = 0;
    ExtraBlock* extras = nullptr;
};
FrameTempState s_temp;

void NewBlock(int32_t n)
{
    // Half as large again as the last block, or as the request if that does not fit: after 1000
    // bytes, a request for 200 makes 1500 and one for 4000 makes 6000.
    int64_t size = static_cast<int64_t>(s_temp.lastBlockSize) * 3 / 2;
    if (size < n)
        size = static_cast<int64_t>(n) * 3 / 2;
    auto* block = static_cast<ExtraBlock*>(
        MemoryManager::Alloc(sizeof(ExtraBlock) + static_cast<uint64_t>(size), __FILE__, __LINE__, true));
    block->next = s_temp.extras;
    s_temp.extras = block;
    s_temp.position = block->Bytes();
    s_temp.remaining = size;
    s_temp.lastBlockSize = static_cast<int32_t>(size);
}

} // namespace

void* FrameTemp_Alloc(int32_t n)
{
    if (n < 0)
        n = 0;
    // A zero request never makes a block; it returns the current position, which is null before
    // the first block.
    if (s_temp.remaining < n)
        NewBlock(n);
    void* p = s_temp.position;
    s_temp.position += n;
    s_temp.remaining -= n;
    return p;
}

void FrameTemp_Reset()
{
    while (s_temp.extras != nullptr) {
        ExtraBlock* next = s_temp.extras->next;
        MemoryManager::Free(s_temp.extras);
        s_temp.extras = next;
    }
    // The base takes the last block's size: after extras of 1500 and 2250 bytes it becomes 2250.
    if (s_temp.lastBlockSize != s_temp.baseCapacity) {
        MemoryManager::ReAllocInto(&s_temp.base, static_cast<uint64_t>(s_temp.lastBlockSize), __FILE__, __LINE__);
        s_temp.baseCapacity = s_temp.lastBlockSize;
    }
    s_temp.position = s_temp.base;
    s_temp.remaining = s_temp.baseCapacity;
}

int32_t FrameTemp_BaseCapacity()
{
    return s_temp.baseCapacity;
}

int32_t FrameTemp_LastBlockSize()
{
    return s_temp.lastBlockSize;
}

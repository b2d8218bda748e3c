/*
 * Carves large blocks into equal elements and recycles them through one free list per pool.
 * AllocateElement and TakeChain pop from the list and call Grow only when it is empty;
 * ReleaseElement and ReleaseChain push back at its head. InitLists must run first, as it creates
 * the lock these operations hold; Grow and BlockContains rely on their caller holding it.
 */
#include "base/memory/Bucket.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/memory/MemoryManager.h"
#include "base/threads/Mutex.h"

int32_t g_BucketFaultFlag = 0;
int32_t g_BucketCheckedElements = 0;
constinit CInterpreterStackBucket g_InterpreterStackPool;

namespace
{
constexpr int kBlockHeaderBytes = 16;
constexpr uint8_t kFreshElementFill = 0x78;

using BucketLink::NextOf;
using BucketLink::SetNext;

inline uint8_t* PreviousBlock(uint8_t* block)
{
    return static_cast<uint8_t*>(NextOf(block));
}
} // namespace

void CBucketBase::InitLists()
{
    m_pBlocks = nullptr;
    m_pFreeList = nullptr;
    m_Used = 0;
    m_FreeCount = 0;
    // The pool locks come from the C heap: the memory manager initialises its
    // pools while it is itself allocating.
    if (m_pLock == nullptr)
        m_pLock = Mutex_CreateOnCHeap("BucketMutex");
}

bool CBucketBase::Grow(int32_t elementSize, int64_t poolBytes, bool registered)
{
    const uint64_t blockBytes = kBlockHeaderBytes + poolBytes + elementSize;
    // For the manager's own size classes a block is at least 131096 bytes, which no class serves,
    // so this comes from the heap and never re-enters a pool whose lock is held here.
    auto* block = static_cast<uint8_t*>(MemoryManager::Alloc(blockBytes, __FILE__, __LINE__, false));
    if (block == nullptr)
        return false;
    std::memset(block + kBlockHeaderBytes, kFreshElementFill, blockBytes - kBlockHeaderBytes);
    SetNext(block, m_pBlocks);
    void* owner = registered ? static_cast<void*>(this) : nullptr;
    std::memcpy(block + 8, &owner, sizeof owner);
    m_pBlocks = block;

    // Adding a whole element size before rounding down lands strictly above block + 16. With
    // 32768-byte elements and a block at 0x10010, 0x18020 rounds down to 0x18000; the 31 elements
    // of a 1 MiB pool then end at 0x110000, inside the block.
    const uintptr_t firstElement =
        (reinterpret_cast<uintptr_t>(block) + kBlockHeaderBytes + elementSize) & ~uintptr_t(elementSize - 1);
    auto* element = reinterpret_cast<uint8_t*>(firstElement);
    const int64_t count = poolBytes / elementSize - 1;
    for (int64_t i = 0; i < count; ++i, element += elementSize)
    {
        SetNext(element, m_pFreeList);
        m_pFreeList = element;
        ++m_FreeCount;
    }
    // RegisterPoolBlock reads the owner from block + 8, so that word must be written by now. The
    // pool lock is still held, so no element leaves before its block is recorded.
    if (registered)
        MemoryManager::RegisterPoolBlock(block, blockBytes);
    return true;
}

void* CBucketBase::AllocateElement(int32_t elementSize, int64_t poolBytes, bool registered, bool clear)
{
    // Scoped: a failed growth runs the out-of-memory handler, which may throw.
    ScopedLock lock(m_pLock);
    if (m_pFreeList == nullptr && !Grow(elementSize, poolBytes, registered))
        return nullptr;
    void* element = m_pFreeList;
    m_pFreeList = NextOf(element);
    --m_FreeCount;
    ++m_Used;
    // Only after the link has been read: clearing wipes the first word.
    if (clear)
        std::memset(element, 0, elementSize);
    return element;
}

void* CBucketBase::TakeChain(int32_t elementSize, int64_t poolBytes, bool registered, int32_t count, int32_t* taken)
{
    ScopedLock lock(m_pLock);
    *taken = 0;
    if (m_pFreeList == nullptr && !Grow(elementSize, poolBytes, registered))
        return nullptr;
    void* head = m_pFreeList;
    void* tail = head;
    int32_t n = 1;
    // With A, B, C, D free and count 3, tail stops at C and D becomes the list head. With count 9
    // all four go; the pool does not grow to fill the rest.
    for (; n < count && NextOf(tail) != nullptr; ++n)
        tail = NextOf(tail);
    m_pFreeList = NextOf(tail);
    SetNext(tail, nullptr);
    m_FreeCount -= n;
    m_Used += n;
    *taken = n;
    return head;
}

void CBucketBase::ReleaseChain(void* head, void* tail, int32_t count)
{
    ScopedLock lock(m_pLock);
    // The chain is not walked, so count must equal its length or the counters drift.
    SetNext(tail, m_pFreeList);
    m_pFreeList = head;
    m_FreeCount += count;
    m_Used -= count;
}

bool CBucketBase::BlockContains(const void* element, int64_t poolBytes) const
{
    const auto* p = static_cast<const uint8_t*>(element);
    for (uint8_t* block = m_pBlocks; block != nullptr; block = PreviousBlock(block))
    {
        if (p >= block + kBlockHeaderBytes && p < block + kBlockHeaderBytes + poolBytes)
            return true;
    }
    return false;
}

bool CBucketBase::ReleaseElement(void* element, int64_t poolBytes, bool ownerCheck)
{
    ScopedLock lock(m_pLock);
    // Registered pools skip this walk, as MemoryManager::Free has already found the owner by
    // address. A refusal changes nothing, so the caller can free the pointer elsewhere.
    if (ownerCheck && !BlockContains(element, poolBytes))
        return false;
    SetNext(element, m_pFreeList);
    m_pFreeList = element;
    ++m_FreeCount;
    --m_Used;
    return true;
}

void CBucketBase::CheckFreeListIn(int64_t poolBytes)
{
    ScopedLock lock(m_pLock);
    for (void* element = m_pFreeList; element != nullptr; element = NextOf(element))
    {
        // Tested before the loop reads its link, so a stray pointer is reported rather than
        // followed.
        if (!BlockContains(element, poolBytes))
        {
            if (g_BucketFaultFlag == 0)
                g_BucketFaultFlag = 1;
            std::fprintf(stderr, "CBucket: free list element %p lies outside the pool\n", element);
            std::abort();
        }
        ++g_BucketCheckedElements;
    }
}

int64_t CBucketBase::FreeBytes()
{
    ScopedLock lock(m_pLock);
    // Widened first: 65536 elements of 32768 bytes make 2^31, too large for int32_t.
    return int64_t(m_FreeCount) * GetElementSize();
}

int32_t CBucketBase::UsedCount()
{
    ScopedLock lock(m_pLock);
    return m_Used;
}

int32_t CBucketBase::FreeCount()
{
    ScopedLock lock(m_pLock);
    return m_FreeCount;
}

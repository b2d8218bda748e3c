// Fixed-size block pools. A pool hands out elements of one size from large
// blocks that it allocates through the memory manager and never returns;
// freed elements go onto a last-in, first-out list threaded through the
// elements themselves. Elements carry no header and are aligned to their size.
//
// Block layout (16 + P + E bytes): previous block of this pool, the owning
// pool (registered pools only, else 0), then the element area. Elements start
// at the first multiple of E above block + 16; a block holds P / E - 1.
#pragma once

#include <cstdint>
#include <cstring>

class Mutex;

// The link a free element holds in its first word.
namespace BucketLink
{
inline void* NextOf(void* element)
{
    void* next;
    std::memcpy(&next, element, sizeof next);
    return next;
}

inline void SetNext(void* element, void* next)
{
    std::memcpy(element, &next, sizeof next);
}
} // namespace BucketLink

class CBucketBase
{
public:
    constexpr CBucketBase() = default;

    virtual void Init() = 0;
    virtual void CheckFreeList() = 0;
    virtual int32_t GetElementSize() = 0;
    virtual bool FreeElement(void* element) = 0;

    // Free elements x element size, read under the pool's lock.
    int64_t FreeBytes();
    int32_t UsedCount();
    int32_t FreeCount();

    // Up to count elements taken off the free list under one lock (growing
    // the pool when it is empty), linked through their first words; the last
    // one links to null. Null when the pool cannot grow.
    virtual void* AllocateChain(int32_t count, int32_t* taken) = 0;
    // Puts a chain of count elements, head to tail, back under one lock.
    void ReleaseChain(void* head, void* tail, int32_t count);

protected:
    ~CBucketBase() = default;

    void InitLists();
    void* AllocateElement(int32_t elementSize, int64_t poolBytes, bool registered, bool clear);
    void* TakeChain(int32_t elementSize, int64_t poolBytes, bool registered, int32_t count, int32_t* taken);
    // Pushes an element; with ownerCheck it is first looked up in the blocks
    // and refused (false) when it is not this pool's.
    bool ReleaseElement(void* element, int64_t poolBytes, bool ownerCheck);
    void CheckFreeListIn(int64_t poolBytes);

private:
    bool Grow(int32_t elementSize, int64_t poolBytes, bool registered);
    bool BlockContains(const void* element, int64_t poolBytes) const;

    uint8_t* m_pBlocks = nullptr; // most recent block; each links to the previous
    void* m_pFreeList = nullptr;  // first free element; its first word links on
    int32_t m_Used = 0;
    int32_t m_FreeCount = 0;
    Mutex* m_pLock = nullptr;     // "BucketMutex", created by Init; null before
};

template <int32_t E, int64_t P, bool R>
class CBucket final : public CBucketBase
{
    static_assert(E >= 8 && (E & (E - 1)) == 0, "elements hold a link and are aligned to their size");
    static_assert(P % E == 0 && P / E >= 2, "a block holds P / E - 1 elements");

public:
    static constexpr int32_t kElementSize = E;
    static constexpr int64_t kPoolBytes = P;
    static constexpr int64_t kBlockBytes = 16 + P + E;
    static constexpr int32_t kElementsPerBlock = static_cast<int32_t>(P / E - 1);

    constexpr CBucket() = default;

    void Init() override { InitLists(); }
    void CheckFreeList() override { CheckFreeListIn(P); }
    int32_t GetElementSize() override { return E; }
    bool FreeElement(void* element) override { return ReleaseElement(element, P, !R); }
    void* AllocateChain(int32_t count, int32_t* taken) override { return TakeChain(E, P, R, count, taken); }

    // An element, zeroed whole when clear is set; null when a new block could
    // not be allocated (the lists are then unchanged).
    void* Allocate(bool clear) { return AllocateElement(E, P, R, clear); }
};

// Diagnostics of CBucket::CheckFreeList.
extern int32_t g_BucketFaultFlag;      // 1 after the first corrupt free list found
extern int32_t g_BucketCheckedElements; // free elements inspected

// The interpreter's stack pool (unregistered: its owner frees a stack here
// first and falls back to the memory manager when the pool refuses it).
using CInterpreterStackBucket = CBucket<32768, 1048576, false>;
extern constinit CInterpreterStackBucket g_InterpreterStackPool;

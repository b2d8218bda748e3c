#include "base/memory/PoolCache.h"

#include <cstring>

#include "base/memory/Bucket.h"

namespace
{
// Bytes a thread may hold per class, and the least and most elements. The
// least keeps the pool's lock off most allocations of the largest class too
// (16 KiB elements), which threads would otherwise take turns at.
constexpr int32_t kCacheBytes = 32768;
constexpr int32_t kMinElements = 16;
constexpr int32_t kMaxElements = 64;

struct Slot
{
    void* head;        // last element cached; each links on through its first word
    int32_t count;
    int32_t limit;     // 0 until the slot is first used
    int32_t elementSize;
    CBucketBase* pool;
};

enum class CacheState : uint8_t
{
    Unused,  // no element cached yet; the exit flush is not registered
    Open,
    Closed,  // the thread is ending: elements go straight to the pools
};

// Trivially destructible, so that it stays usable while the thread's other
// thread-local objects are destroyed after the flush.
struct ThreadCache
{
    Slot slots[PoolCache::kClassCount];
    CacheState state;
};

constinit thread_local ThreadCache t_Cache{};

using BucketLink::NextOf;
using BucketLink::SetNext;

// Hands the elements after the first keep of a slot back to its pool.
void FlushSlot(Slot& slot, int32_t keep)
{
    if (slot.count <= keep)
        return;
    void* last = nullptr;
    void* first = slot.head;
    for (int32_t i = 0; i < keep; ++i)
    {
        last = first;
        first = NextOf(first);
    }
    void* tail = first;
    while (NextOf(tail) != nullptr)
        tail = NextOf(tail);
    slot.pool->ReleaseChain(first, tail, slot.count - keep);
    if (last == nullptr)
        slot.head = nullptr;
    else
        SetNext(last, nullptr);
    slot.count = keep;
}

// Empties the thread's cache into the pools when the thread ends.
struct ExitFlush
{
    ~ExitFlush()
    {
        t_Cache.state = CacheState::Closed;
        for (Slot& slot : t_Cache.slots)
        {
            FlushSlot(slot, 0);
            slot.limit = 0;
        }
    }
};

thread_local ExitFlush t_ExitFlush;

// Makes the slot ready for pool; false once the thread is ending, when the
// slot's limit stays 0 so that neither fast path applies any more.
bool OpenSlot(Slot& slot, CBucketBase* pool)
{
    slot.pool = pool;
    slot.elementSize = pool->GetElementSize();
    if (t_Cache.state == CacheState::Closed)
    {
        slot.limit = 0;
        return false;
    }
    if (t_Cache.state == CacheState::Unused)
    {
        t_Cache.state = CacheState::Open;
        // The first use of the object registers its destructor for this thread.
        static_cast<void>(&t_ExitFlush);
    }
    const int32_t byBytes = kCacheBytes / slot.elementSize;
    slot.limit = byBytes < kMinElements ? kMinElements : (byBytes < kMaxElements ? byBytes : kMaxElements);
    return true;
}

void* Refill(Slot& slot, CBucketBase* pool)
{
    int32_t taken = 0;
    if (!OpenSlot(slot, pool))
        return pool->AllocateChain(1, &taken);
    void* element = pool->AllocateChain(slot.limit / 2, &taken);
    if (element != nullptr)
    {
        slot.head = NextOf(element);
        slot.count = taken - 1;
    }
    return element;
}
} // namespace

void* PoolCache::Allocate(CBucketBase* pool, int sizeClass, bool clear)
{
    Slot& slot = t_Cache.slots[sizeClass];
    void* element = slot.head;
    if (element != nullptr)
    {
        slot.head = NextOf(element);
        --slot.count;
    }
    else
    {
        element = Refill(slot, pool);
        if (element == nullptr)
            return nullptr;
    }
    if (clear)
        std::memset(element, 0, static_cast<size_t>(slot.elementSize));
    return element;
}

void PoolCache::Release(CBucketBase* pool, int sizeClass, void* element)
{
    Slot& slot = t_Cache.slots[sizeClass];
    if (slot.count >= slot.limit)
    {
        if (!OpenSlot(slot, pool))
        {
            pool->ReleaseChain(element, element, 1);
            return;
        }
        FlushSlot(slot, slot.limit / 2);
    }
    SetNext(element, slot.head);
    slot.head = element;
    ++slot.count;
}

#include "base/memory/MemoryManager.h"

#include "base/memory/HugePages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/console/Console.h"
#include "base/memory/Bucket.h"
#include "base/memory/MemoryUsage.h"
#include "base/memory/PoolCache.h"
#include "base/threads/Mutex.h"

namespace
{
constexpr uint64_t kHeaderBytes = 32;
constexpr uint32_t kHeaderMarker1 = 0xDEADC0DE;
constexpr uint32_t kHeaderMarker2 = 0xBAADB00B;
constexpr uint32_t kAlignedMarker = 0x1234ABCD;
constexpr uint32_t kAlignedOffsetFlag = 0x80000000u;
constexpr int kStripeCount = 32;

// The eight size classes. Static pools with constant initialisation: the
// manager serves allocations made during static initialisation.
constinit CBucket<8, 131072, true> s_Pool8;
constinit CBucket<16, 262144, true> s_Pool16;
constinit CBucket<32, 262144, true> s_Pool32;
constinit CBucket<64, 524288, true> s_Pool64;
constinit CBucket<128, 524288, true> s_Pool128;
constinit CBucket<256, 1048576, true> s_Pool256;
constinit CBucket<512, 2097152, true> s_Pool512;
constinit CBucket<16384, 262144, true> s_Pool16384;

constexpr int kClassCount = PoolCache::kClassCount;
constexpr int kNoClass = -1;
constinit CBucketBase* const s_ClassPools[kClassCount] = {
    &s_Pool8, &s_Pool16, &s_Pool32, &s_Pool64, &s_Pool128, &s_Pool256, &s_Pool512, &s_Pool16384};

std::atomic<bool> s_PoolsEnabled{false};
std::atomic<bool> s_PoolsInitialised{false};

// Address range of one pool block with its owning pool. Records are made
// once, under "MemoryManagerMutex", and never freed: pool blocks are never
// returned.
struct PoolRange
{
    uintptr_t first;
    uintptr_t last;
    CBucketBase* owner;
    int sizeClass; // the owner's class, or kNoClass for another registered pool
};

// The pool page map: which pool blocks cover each 64 KiB page of the address
// space, so that a free finds its pool with two loads and no lock. Pool blocks
// are at least 128 KiB, so a page meets at most two of them (the end of one,
// the start of the next). Two levels of 2^16 entries cover 48-bit addresses;
// leaves come from the C heap on first use and are never freed. Writers hold
// "MemoryManagerMutex"; readers load with acquire ordering, so a reader that
// was handed an element of a new block sees the block's record.
constexpr int kPageShift = 16;
constexpr int kLevelBits = 16;
constexpr uintptr_t kLevelMask = (uintptr_t{1} << kLevelBits) - 1;
constexpr int kRangesPerPage = 2;

struct PageEntry
{
    std::atomic<const PoolRange*> ranges[kRangesPerPage];
};

constinit std::atomic<PageEntry*> s_PageLeaves[uintptr_t{1} << kLevelBits] = {};

PageEntry* PageLeaf(uintptr_t page, bool create)
{
    std::atomic<PageEntry*>& slot = s_PageLeaves[(page >> kLevelBits) & kLevelMask];
    PageEntry* leaf = slot.load(std::memory_order_acquire);
    if (leaf == nullptr && create)
    {
        leaf = static_cast<PageEntry*>(std::calloc(uintptr_t{1} << kLevelBits, sizeof(PageEntry)));
        if (leaf == nullptr)
        {
            std::fprintf(stderr, "MemoryManager: pool page map cannot grow\n");
            std::abort();
        }
        slot.store(leaf, std::memory_order_release);
    }
    return leaf;
}

// Counters of the heap blocks; atomic, so that the heap path needs no lock.
std::atomic<uint64_t> s_HeapBytesInUse{0};
std::atomic<uint64_t> s_PeakHeapBytes{0};

Mutex* s_pStripes = nullptr;
std::atomic<bool> s_StripesCreated{false};

MemoryManager::OutOfMemoryHandler s_OutOfMemoryHandler = nullptr;

Mutex* MemoryManagerMutex()
{
    static Mutex* const mutex = Mutex_CreateOnCHeap("MemoryManagerMutex");
    return mutex;
}

// ---- block headers -------------------------------------------------------

inline uint32_t ReadU32(const uint8_t* at)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

inline void WriteU32(uint8_t* at, uint32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

// The probes read the bytes in front of any pointer, foreign ones included,
// which lie in the C heap's own bookkeeping; they are not memory errors.
using UnalignedU32 = uint32_t __attribute__((aligned(1), may_alias));

__attribute__((no_sanitize("address", "thread"))) uint32_t ProbeU32(const uint8_t* at)
{
    return *reinterpret_cast<const UnalignedU32*>(at);
}

bool HasValidHeader(const void* p)
{
    const auto* q = static_cast<const uint8_t*>(p);
    return ProbeU32(q - 20) == kHeaderMarker1 && ProbeU32(q - 16) == kHeaderMarker2;
}

uint32_t RecordedSize(const void* p)
{
    return ReadU32(static_cast<const uint8_t*>(p) - 24);
}

// Start of the underlying heap block's user area when p carries an aligned
// marker, else null.
uint8_t* AlignedBase(const void* p)
{
    const auto* a = static_cast<const uint8_t*>(p);
    const uint32_t offsetWord = ProbeU32(a - 4);
    if ((offsetWord & kAlignedOffsetFlag) == 0 || ProbeU32(a - 8) != kAlignedMarker)
        return nullptr;
    auto* base = const_cast<uint8_t*>(a) - (offsetWord & ~kAlignedOffsetFlag);
    return HasValidHeader(base) ? base : nullptr;
}

// ---- heap blocks ---------------------------------------------------------

// Rooms of many instances are walked in turn every step: on 4 KiB pages
// nearly every instance's visit also misses the address translation cache.
// Once the heap holds kHugeHeapFrom bytes, what the C heap grows by, in
// whole huge pages, is asked of the kernel as huge pages (advice only:
// refused, the heap keeps small pages). Smaller games keep small pages, and
// their memory.
constexpr uint64_t kHugeHeapFrom = 4 * kHugePageBytes;
constexpr uint64_t kHeapGrowthBytes = 16 * kHugePageBytes;
// The break up to which the heap has been advised; 0 before.
std::atomic<uintptr_t> s_HeapAdvisedTo{0};

// From then on the heap grows in steps of many huge pages, each advised
// before most of it is touched (a page touched before the advice stays
// small). Setting any of the heap's tunings stops the C library's own rise
// of the size from which blocks are mapped apart: it is set to the ceiling
// that rise would reach, so that large blocks made and freed in turn are
// not mapped and unmapped each time.
void GrowHeapInLargeSteps()
{
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapGrowthBytes));
    mallopt(M_TOP_PAD, static_cast<int>(kHeapGrowthBytes));
}

void AdviseHeapGrowth(uint64_t inUse)
{
    uintptr_t advised = s_HeapAdvisedTo.load(std::memory_order_relaxed);
    if (advised == 0 && inUse < kHugeHeapFrom)
        return;
    const auto top = reinterpret_cast<uintptr_t>(sbrk(0)) & ~uintptr_t(kHugePageBytes - 1);
    if (advised == 0) {
        if (s_HeapAdvisedTo.compare_exchange_strong(advised, top))
            GrowHeapInLargeSteps();
        return;
    }
    if (top <= advised || !s_HeapAdvisedTo.compare_exchange_strong(advised, top))
        return;
    madvise(reinterpret_cast<void*>(advised), top - advised, MADV_HUGEPAGE);
}

void* HeapAlloc(uint64_t size, bool clear)
{
    if (size > UINT64_MAX - kHeaderBytes)
        return nullptr;
    const uint64_t total = size + kHeaderBytes;
    auto* block = static_cast<uint8_t*>(clear ? std::calloc(1, total) : std::malloc(total));
    if (block == nullptr)
        return nullptr;
    const uint64_t zero = 0;
    std::memcpy(block, &zero, sizeof zero);
    WriteU32(block + 8, static_cast<uint32_t>(size));
    WriteU32(block + 12, kHeaderMarker1);
    WriteU32(block + 16, kHeaderMarker2);
    const uint64_t inUse = s_HeapBytesInUse.fetch_add(static_cast<uint32_t>(size)) + static_cast<uint32_t>(size);
    AdviseHeapGrowth(inUse);
    uint64_t peak = s_PeakHeapBytes.load(std::memory_order_relaxed);
    while (inUse > peak && !s_PeakHeapBytes.compare_exchange_weak(peak, inUse))
    {
    }
    return block + kHeaderBytes;
}

// Frees the heap block whose user area starts at base.
void HeapFree(uint8_t* base)
{
    s_HeapBytesInUse.fetch_sub(RecordedSize(base));
    std::free(base - kHeaderBytes);
}

// ---- pools ---------------------------------------------------------------

int ClassOf(uint64_t size)
{
    if (size >= 1 && size <= 512)
    {
        const int log2Ceiling = static_cast<int>(std::bit_width(size - 1));
        return log2Ceiling <= 3 ? 0 : log2Ceiling - 3;
    }
    return size == 16384 ? kClassCount - 1 : kNoClass;
}

// The first pool-sized request after EnablePools sets the pools up.
bool PoolsReady()
{
    if (!MemoryManager::kUsesPools)
        return false;
    if (s_PoolsInitialised.load(std::memory_order_acquire))
        return true;
    if (!s_PoolsEnabled.load(std::memory_order_acquire))
        return false;
    ScopedLock lock(MemoryManagerMutex());
    if (!s_PoolsInitialised.load(std::memory_order_relaxed))
    {
        for (CBucketBase* pool : s_ClassPools)
            pool->Init();
        s_PoolsInitialised.store(true, std::memory_order_release);
    }
    return true;
}

void* InternalAlloc(uint64_t size, bool clear)
{
    if (PoolsReady())
    {
        const int sizeClass = ClassOf(size);
        if (sizeClass != kNoClass)
        {
            if (void* element = PoolCache::Allocate(s_ClassPools[sizeClass], sizeClass, clear))
                return element;
        }
    }
    return HeapAlloc(size, clear);
}

// An element of the request's own class when that class's elements, which
// are aligned to their size, are aligned enough: an object of 512 bytes
// aligned to a cache line then takes 512 bytes, not a heap block of 575.
// Null otherwise.
void* AlignedPoolElement(uint64_t size, int alignment, bool clear)
{
    const int sizeClass = ClassOf(size);
    if (sizeClass == kNoClass || !PoolsReady() || s_ClassPools[sizeClass]->GetElementSize() < alignment)
        return nullptr;
    return PoolCache::Allocate(s_ClassPools[sizeClass], sizeClass, clear);
}

// The record of the pool block that holds p (first < p <= last), or null.
// Lock-free: see the pool page map.
const PoolRange* PoolRangeOf(const void* p)
{
    const auto address = reinterpret_cast<uintptr_t>(p);
    const uintptr_t page = address >> kPageShift;
    const PageEntry* leaf = PageLeaf(page, false);
    if (leaf == nullptr)
        return nullptr;
    for (const std::atomic<const PoolRange*>& slot : leaf[page & kLevelMask].ranges)
    {
        const PoolRange* range = slot.load(std::memory_order_acquire);
        if (range != nullptr && address > range->first && address <= range->last)
            return range;
    }
    return nullptr;
}

// ---- stripes -------------------------------------------------------------

Mutex* StripeOf(const void* p)
{
    if (!s_StripesCreated.load(std::memory_order_acquire))
    {
        ScopedLock lock(MemoryManagerMutex());
        if (!s_StripesCreated.load(std::memory_order_relaxed))
        {
            auto* stripes = static_cast<Mutex*>(std::malloc(kStripeCount * sizeof(Mutex)));
            for (int i = 0; i < kStripeCount; ++i)
                new (&stripes[i]) Mutex("MemoryManagerReallocMutex");
            s_pStripes = stripes;
            s_StripesCreated.store(true, std::memory_order_release);
        }
    }
    const auto address = reinterpret_cast<uintptr_t>(p);
    const uint32_t mixed = static_cast<uint32_t>(address >> 8) ^ static_cast<uint32_t>(address);
    return &s_pStripes[(mixed * 7) & (kStripeCount - 1)];
}

// ---- failures ------------------------------------------------------------

constexpr char kOutOfMemoryText[] = "Memory allocation failed: Attempting to allocate ";

// The report's console and handler allocate: when memory has truly run out,
// their own allocations fail inside the report.
constinit thread_local bool t_ReportingOutOfMemory = false;

// The message written straight to standard error from a fixed buffer, and
// the process ended: nothing here may allocate.
[[noreturn]] void EndOutOfMemory(uint64_t size)
{
    static char s_Message[sizeof kOutOfMemoryText + 32];
    size_t used = sizeof kOutOfMemoryText - 1;
    std::memcpy(s_Message, kOutOfMemoryText, used);
    char digits[20];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + size % 10);
        size /= 10;
    } while (size != 0);
    while (count > 0)
        s_Message[used++] = digits[--count];
    std::memcpy(s_Message + used, " bytes\n", 7);
    used += 7;
    for (size_t written = 0; written < used;) {
        const ssize_t n = write(STDERR_FILENO, s_Message + written, used - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    // A game ended by an error must not look like a clean exit.
    _exit(1);
}

void ReportOutOfMemory(uint64_t size)
{
    if (t_ReportingOutOfMemory)
        EndOutOfMemory(size);
    // The handler may raise the error as an exception a script catches.
    struct Reporting
    {
        Reporting() { t_ReportingOutOfMemory = true; }
        ~Reporting() { t_ReportingOutOfMemory = false; }
    } reporting;
    uint64_t total = 0;
    uint64_t freeBytes = 0;
    uint64_t peak = 0;
    Debug_GetMemoryUsage(total, freeBytes, peak);
    MemoryUsage_Print(total, freeBytes, peak);
    char message[1024];
    std::snprintf(message, sizeof message, "%s%llu bytes\n", kOutOfMemoryText, static_cast<unsigned long long>(size));
    s_OutOfMemoryHandler(message, true);
}

[[noreturn]] void StopForeignReAlloc()
{
    if (g_pMainConsole != nullptr)
        g_pMainConsole->Output("Why are we reallocing a block that we didn't alloc?!\n");
    std::fflush(nullptr);
    std::abort();
}
} // namespace

// ---- allocation ------------------------------------------------------------

void* MemoryManager::Alloc(uint64_t size, const char* /*tag*/, int /*line*/, bool clear)
{
    if (size == 0)
        return nullptr;
    void* p = InternalAlloc(size, clear);
    if (p == nullptr && s_OutOfMemoryHandler != nullptr)
        ReportOutOfMemory(size);
    return p;
}

void* MemoryManager::AllocAligned(uint64_t size, int alignment, const char* /*tag*/, int /*line*/, bool clear)
{
    if (size == 0 || alignment <= 0 || (alignment & (alignment - 1)) != 0 ||
        size > UINT64_MAX - uint64_t(alignment))
        return nullptr;
    if (void* element = AlignedPoolElement(size, alignment, clear))
        return element;
    auto* r = static_cast<uint8_t*>(InternalAlloc(size + alignment - 1, false));
    if (r == nullptr)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(r);
    const uintptr_t aligned = (start + alignment - 1) & ~uintptr_t(alignment - 1);
    auto* a = reinterpret_cast<uint8_t*>(aligned);
    if (a != r)
    {
        // Heap blocks are 16-aligned, so a - r >= 16 here and the words at
        // a - 20 and a - 16 are ours: zero them so that stale bytes can never
        // pass for a block header when a is freed.
        WriteU32(a - 20, 0);
        WriteU32(a - 16, 0);
        WriteU32(a - 8, kAlignedMarker);
        WriteU32(a - 4, static_cast<uint32_t>(aligned - start) | kAlignedOffsetFlag);
    }
    if (clear)
        std::memset(a, 0, size);
    return a;
}

// No lock of the manager's own: the pool lookup is lock-free, class pool
// elements go to the thread's cache, other pools take their own lock and the
// heap counters are atomic.
void MemoryManager::Free(void* p)
{
    if (p == nullptr)
        return;
    if (const PoolRange* range = PoolRangeOf(p))
    {
        if (range->sizeClass != kNoClass)
        {
            PoolCache::Release(range->owner, range->sizeClass, p);
            return;
        }
        if (range->owner->FreeElement(p))
            return;
    }
    if (HasValidHeader(p))
        HeapFree(static_cast<uint8_t*>(p));
    else if (uint8_t* base = AlignedBase(p))
        HeapFree(base);
    else
        std::free(p);
}

void* MemoryManager::ReAlloc(void* p, uint64_t size, const char* tag, int line)
{
    if (p == nullptr)
        return Alloc(size, tag, line, true);
    ScopedLock stripe(StripeOf(p));
    uint64_t oldSize = 0;
    if (const PoolRange* range = PoolRangeOf(p))
        oldSize = static_cast<uint64_t>(range->owner->GetElementSize());
    if (oldSize == 0)
    {
        if (HasValidHeader(p))
            oldSize = RecordedSize(p);
        else if (uint8_t* base = AlignedBase(p))
            oldSize = RecordedSize(base) - static_cast<uint64_t>(static_cast<uint8_t*>(p) - base);
        else
            StopForeignReAlloc();
    }
    if (size == oldSize)
        return p;
    if (size == 0)
    {
        Free(p);
        return nullptr;
    }
    void* q = Alloc(size, tag, line, true);
    if (q == nullptr)
        return nullptr;
    std::memcpy(q, p, size < oldSize ? size : oldSize);
    Free(p);
    return q;
}

bool MemoryManager::IsAllocated(void* p)
{
    if (p == nullptr)
        return false;
    ScopedLock lock(MemoryManagerMutex());
    return HasValidHeader(p) || AlignedBase(p) != nullptr;
}

// ---- pools and statistics ----------------------------------------------------

void MemoryManager::EnablePools()
{
    MemoryManagerMutex();
    s_PoolsEnabled.store(true, std::memory_order_release);
}

bool MemoryManager::PoolsEnabled()
{
    return s_PoolsEnabled.load(std::memory_order_acquire);
}

int64_t MemoryManager::BucketFreeBytes()
{
    int64_t bytes = 0;
    for (CBucketBase* pool : s_ClassPools)
        bytes += pool->FreeBytes();
    return bytes + g_InterpreterStackPool.FreeBytes();
}

void MemoryManager::RegisterPoolBlock(void* block, uint64_t bytes)
{
    const auto first = reinterpret_cast<uintptr_t>(block);
    auto* range = static_cast<PoolRange*>(std::malloc(sizeof(PoolRange)));
    if (range == nullptr)
    {
        std::fprintf(stderr, "MemoryManager: pool range cannot be recorded\n");
        std::abort();
    }
    range->first = first;
    range->last = first + bytes - 1;
    std::memcpy(&range->owner, static_cast<const uint8_t*>(block) + 8, sizeof range->owner);
    range->sizeClass = kNoClass;
    for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
    {
        if (s_ClassPools[sizeClass] == range->owner)
            range->sizeClass = sizeClass;
    }
    ScopedLock lock(MemoryManagerMutex());
    for (uintptr_t page = range->first >> kPageShift; page <= range->last >> kPageShift; ++page)
    {
        PageEntry& entry = PageLeaf(page, true)[page & kLevelMask];
        std::atomic<const PoolRange*>* free = &entry.ranges[0];
        if (free->load(std::memory_order_relaxed) != nullptr)
            ++free;
        if (free->load(std::memory_order_relaxed) != nullptr)
        {
            std::fprintf(stderr, "MemoryManager: pool blocks smaller than a page\n");
            std::abort();
        }
        free->store(range, std::memory_order_release);
    }
}

uint64_t MemoryManager::HeapBytesInUse()
{
    return s_HeapBytesInUse.load();
}

uint64_t MemoryManager::PeakHeapBytes()
{
    return s_PeakHeapBytes.load();
}

void MemoryManager::SetOutOfMemoryHandler(OutOfMemoryHandler handler)
{
    s_OutOfMemoryHandler = handler;
}

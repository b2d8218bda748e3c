// The process-wide memory manager: size-class pools for small requests and
// 32-byte-headed C-heap blocks for everything else. Every runner allocation
// goes through it; the source tag and line are accepted for diagnostics only.
//
// Requests of 1..512 bytes and of exactly 16384 bytes come from eight pools
// once EnablePools has been called; all other requests, and every request
// before that, are heap blocks. In the sanitizer build the pools are never
// used and the global operators new and delete are left alone, so that
// AddressSanitizer sees every block.
#pragma once

#include <cstddef>
#include <cstdint>

class MemoryManager
{
public:
    // (message, fatal): called when an allocation fails; null until runner
    // initialisation installs the error reporter.
    using OutOfMemoryHandler = void (*)(const char* message, bool fatal);
    // (user data, name, value): one call per non-zero usage number.
    using DumpCallback = void (*)(void* userData, const char* name, uint64_t value);

    static void* Alloc(uint64_t size, const char* tag, int line, bool clear);
    static void* AllocAligned(uint64_t size, int alignment, const char* tag, int line, bool clear);
    static void* ReAlloc(void* p, uint64_t size, const char* tag, int line);
    static void Free(void* p);
    static bool IsAllocated(void* p);

    // p = ReAlloc(p, size): every growable array of the runner resizes through it.
    template <typename T>
    static T* ReAllocInto(T** pp, uint64_t size, const char* tag, int line)
    {
        *pp = static_cast<T*>(ReAlloc(*pp, size, tag, line));
        return *pp;
    }

    // The single switch of the sanitizer build: no pools, no replaced global
    // operators new and delete.
#ifdef BRAWLMARK_SANITIZE
    static constexpr bool kUsesPools = false;
#else
    static constexpr bool kUsesPools = true;
#endif

    static void EnablePools();
    // EnablePools has been called (pool-sized requests then use the pools
    // where kUsesPools allows).
    static bool PoolsEnabled();
    // Bytes held free in the pools; elements held in the threads' caches of
    // free elements count as in use.
    static int64_t BucketFreeBytes();
    static void DumpMemory(DumpCallback callback, void* userData, bool quiet);
    static void SetOutOfMemoryHandler(OutOfMemoryHandler handler);

    // Sum of the requested sizes of the live heap blocks, and its peak.
    static uint64_t HeapBytesInUse();
    static uint64_t PeakHeapBytes();

    // Enters a registered pool's new block [block, block + bytes - 1] in the
    // page map that Free and ReAlloc read, without a lock, to find a
    // pointer's owning pool. The block's second header word already names the
    // pool.
    static void RegisterPoolBlock(void* block, uint64_t bytes);
};

// The process-wide memory manager: size-class pools for small requests and
// 32-byte-headed C-heap blocks for everything else. Every runner allocation
// goes through it; the source tag and line are accepted for diagnostics only.
#pragma once

#include <cstddef>
#include <cstdint>

class MemoryManager
{
public:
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
};

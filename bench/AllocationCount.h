// Counts the heap allocations made on this thread inside AllocationScope:
// the program's malloc, calloc and realloc become counting forwards to the
// C library's. Include this in the one source file of a benchmark program.
#pragma once

// The library's own declarations come first; the definitions below replace
// them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);

namespace allocation_count
{
inline thread_local bool t_counting = false;
inline thread_local int64_t t_allocations = 0;
} // namespace allocation_count

extern "C" void* malloc(size_t size)
{
    allocation_count::t_allocations += allocation_count::t_counting;
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    allocation_count::t_allocations += allocation_count::t_counting;
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, size_t size)
{
    allocation_count::t_allocations += allocation_count::t_counting;
    return __libc_realloc(p, size);
}

// Allocations made while one is alive are counted.
class AllocationScope
{
public:
    AllocationScope() { allocation_count::t_counting = true; }
    ~AllocationScope() { allocation_count::t_counting = false; }
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
};

// The allocations counted so far; the count starts again from 0.
inline int64_t AllocationCount_Take()
{
    const int64_t n = allocation_count::t_allocations;
    allocation_count::t_allocations = 0;
    return n;
}

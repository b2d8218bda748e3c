// Per-thread caches of free elements of the memory manager's class pools.
// Each thread keeps a short last-in, first-out list of free elements per size
// class, so that most small allocations and releases touch no lock; the list
// is refilled from its pool and handed back to it in batches under the pool's
// lock, and emptied into the pools when the thread ends. Elements held in a
// cache count as in use by their pool.
#pragma once

#include <cstdint>

class CBucketBase;

namespace PoolCache
{
constexpr int kClassCount = 8;

// An element of the class served by pool, zeroed whole when clear is set;
// null when the pool cannot grow.
void* Allocate(CBucketBase* pool, int sizeClass, bool clear);
// Takes back an element of the class served by pool.
void Release(CBucketBase* pool, int sizeClass, void* element);
} // namespace PoolCache

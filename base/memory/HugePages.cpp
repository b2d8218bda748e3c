#include "base/memory/HugePages.h"

#include "base/memory/MemoryManager.h"

#include <cstring>
#include <sys/mman.h>

void* HugePages_AllocCleared(uint64_t bytes, const char* tag, int line)
{
    if (bytes < kHugePageBytes)
        return MemoryManager::Alloc(bytes, tag, line, true);
    void* block = MemoryManager::AllocAligned(bytes, static_cast<int>(kHugePageBytes), tag, line, false);
    if (block == nullptr)
        return nullptr;
    // Advice only: refused, the block keeps small pages. Given before the
    // clear touches the pages, so they are made huge.
    madvise(block, bytes & ~(kHugePageBytes - 1), MADV_HUGEPAGE);
    std::memset(block, 0, bytes);
    return block;
}

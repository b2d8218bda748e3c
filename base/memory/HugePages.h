// Large tables read at random (hash indexes of hundreds of thousands of
// entries): on 4 KiB pages nearly every read also misses the address
// translation cache, and its page walk waits on memory as well. Blocks of
// at least one huge page are aligned to it and asked of the kernel as huge
// pages (where it grants them on request).
#pragma once

#include <cstdint>

constexpr uint64_t kHugePageBytes = uint64_t{2} << 20;

// A cleared block that MemoryManager::Free releases; smaller ones are plain
// cleared blocks.
void* HugePages_AllocCleared(uint64_t bytes, const char* tag, int line);

// The global operators new and delete go through the memory manager, except
// in the sanitizer build, where the C++ library's own operators stay so that
// AddressSanitizer checks every object.
#include <new>

#include "base/memory/MemoryManager.h"

#ifndef BRAWLMARK_SANITIZE

namespace
{
constexpr const char* kTag = "MemoryManager";

// A zero-byte request still needs a distinct object address.
void* NewBlock(std::size_t size)
{
    return MemoryManager::Alloc(size != 0 ? size : 1, kTag, __LINE__, true);
}

void* OrThrow(void* p)
{
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* NewBlockOrThrow(std::size_t size)
{
    return OrThrow(NewBlock(size));
}
} // namespace

void* operator new(std::size_t size)
{
    return NewBlockOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return NewBlockOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return NewBlock(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return NewBlock(size);
}

// Over-aligned types (instances, aligned to a cache line) too; the C++
// library's other aligned forms call these two.
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return OrThrow(
        MemoryManager::AllocAligned(size != 0 ? size : 1, static_cast<int>(alignment), kTag, __LINE__, true));
}

void operator delete(void* p) noexcept
{
    MemoryManager::Free(p);
}

void operator delete[](void* p) noexcept
{
    MemoryManager::Free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    MemoryManager::Free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    MemoryManager::Free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    MemoryManager::Free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    MemoryManager::Free(p);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    MemoryManager::Free(p);
}

#endif

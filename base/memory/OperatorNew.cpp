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

void* NewBlockOrThrow(std::size_t size)
{
    void* p = NewBlock(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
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

#endif

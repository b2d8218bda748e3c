/*
 * Forwards C-style allocation calls to MemoryManager, so a size of zero gives null here and blocks
 * go back through MemoryManager::Free.
 */
#include "base/memory/CAllocation.h"

#include <cstdint>
#include <cstring>

#include "base/memory/MemoryManager.h"

void* MemoryManager_Malloc(size_t size)
{
    return MemoryManager::Alloc(size, __FILE__, __LINE__, false);
}

void* MemoryManager_Calloc(size_t count, size_t size)
{
    // Dividing avoids the wrap the product could have; size is tested first to keep the division
    // valid.
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    return MemoryManager::Alloc(count * size, __FILE__, __LINE__, true);
}

void* MemoryManager_Realloc(void* p, size_t size)
{
    return MemoryManager::ReAlloc(p, size, __FILE__, __LINE__);
}

char* MemoryManager_StrDup(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    // Cleared, so the last byte already ends the text and only length bytes are copied.
    auto* copy = static_cast<char*>(MemoryManager::Alloc(length + 1, __FILE__, __LINE__, true));
    if (copy != nullptr)
        std::memcpy(copy, text, length);
    return copy;
}

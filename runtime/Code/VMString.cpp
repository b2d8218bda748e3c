#include "runtime/Code/VMString.h"

#include "runtime/Platform/MemoryManager.h"

#include <cstring>

char* VM_StrDup(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t size = strlen(text) + 1;
    auto* copy = static_cast<char*>(MemoryManager::Alloc(size, __FILE__, __LINE__, false));
    if (copy != nullptr)
        memcpy(copy, text, size);
    return copy;
}

void VM_Free(void* p)
{
    if (p != nullptr)
        MemoryManager::Free(p);
}

/*
 * Duplicates and frees text through the memory manager; freeing null does nothing.
 */
#include "runtime/Code/VMString.h"

#include "runtime/Platform/CAllocation.h"
#include "runtime/Platform/MemoryManager.h"

char* VM_StrDup(const char* text)
{
    return MemoryManager_StrDup(text);
}

void VM_Free(void* p)
{
    if (p != nullptr)
        MemoryManager::Free(p);
}

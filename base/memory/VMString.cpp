/*
 * Forwards text duplication and release to the memory manager, skipping null on release.
 */
#include "base/memory/VMString.h"

#include "base/memory/CAllocation.h"
#include "base/memory/MemoryManager.h"

char* VM_StrDup(const char* text)
{
    return MemoryManager_StrDup(text);
}

void VM_Free(void* p)
{
    if (p != nullptr)
        MemoryManager::Free(p);
}

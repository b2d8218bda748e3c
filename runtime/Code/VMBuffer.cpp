/*
 * Destroys a buffer, dropping tables found by code pointer before freeing code outside the WAD.
 */
#include "runtime/Code/VMBuffer.h"

#include "runner/Base/Common.h"
#include "runtime/Platform/MemoryManager.h"

VMBuffer::~VMBuffer()
{
    ReleasePrepared(this);
    if (m_pCode != nullptr && !IsInWAD(m_pCode))
        MemoryManager::Free(m_pCode);
}

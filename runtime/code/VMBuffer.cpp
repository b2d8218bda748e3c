/*
 * Destroys a buffer, dropping prepared tables while m_pCode still keys them.
 */
#include "runtime/code/VMBuffer.h"

#include "base/memory/MemoryManager.h"
#include "base/support/Common.h"

VMBuffer::~VMBuffer()
{
    ReleasePrepared(this);
    if (m_pCode != nullptr && !IsInWAD(m_pCode))
        MemoryManager::Free(m_pCode);
}

/*
 * Creates the lock on first request and lets a guard take it at most once; repeated Acquire or
 * Release calls do nothing.
 */
#include "runtime/buffers/BufferMutex.h"

#include "base/threads/Mutex.h"

Mutex* BufferMutex_Get()
{
    static Mutex* s_pMutex = Mutex_CreateOnCHeap("g_pBufferMutex");
    return s_pMutex;
}

void BufferMutexGuard::Acquire()
{
    if (m_held)
        return;
    BufferMutex_Get()->Lock();
    m_held = 1;
}

void BufferMutexGuard::Release()
{
    if (!m_held)
        return;
    m_held = 0;
    BufferMutex_Get()->Unlock();
}

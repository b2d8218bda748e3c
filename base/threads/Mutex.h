// The runner's one lock type: a named, re-entrant lock. The platform lock
// lives on the C heap (not in the memory manager), so the memory manager's
// own locks can exist before the manager works.
#pragma once

#include <pthread.h>

class Mutex
{
public:
    Mutex() = default;
    explicit Mutex(const char* name);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // Creates the platform lock of an existing object (the lazily created
    // global locks); the name only documents which lock is meant.
    bool Init(const char* name);
    bool Lock();
    void Unlock();

private:
    pthread_mutex_t* m_pSection = nullptr;
};

// A lock created on first use from the C heap, for locks that must not
// depend on the memory manager.
Mutex* Mutex_CreateOnCHeap(const char* name);

// Holds a lock for the life of a scope; a null lock (one not created yet)
// is not taken.
class ScopedLock
{
public:
    explicit ScopedLock(Mutex* mutex) : m_pMutex(mutex)
    {
        if (m_pMutex != nullptr)
            m_pMutex->Lock();
    }
    ~ScopedLock()
    {
        if (m_pMutex != nullptr)
            m_pMutex->Unlock();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Mutex* m_pMutex;
};

#include "base/threads/Mutex.h"

#include <cstdlib>
#include <new>

Mutex::Mutex(const char* name)
{
    Init(name);
}

Mutex::~Mutex()
{
    if (m_pSection != nullptr)
    {
        pthread_mutex_destroy(m_pSection);
        std::free(m_pSection);
        m_pSection = nullptr;
    }
}

bool Mutex::Init(const char* /*name*/)
{
    if (m_pSection != nullptr)
        return true;
    auto* section = static_cast<pthread_mutex_t*>(std::malloc(sizeof(pthread_mutex_t)));
    if (section == nullptr)
        return false;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    const int result = pthread_mutex_init(section, &attributes);
    pthread_mutexattr_destroy(&attributes);
    if (result != 0)
    {
        std::free(section);
        return false;
    }
    m_pSection = section;
    return true;
}

// No spinning of our own before the wait: retrying the lock in a loop made
// contended pools several times slower than the futex wait alone.
bool Mutex::Lock()
{
    pthread_mutex_lock(m_pSection);
    return true;
}

void Mutex::Unlock()
{
    pthread_mutex_unlock(m_pSection);
}

Mutex* Mutex_CreateOnCHeap(const char* name)
{
    void* memory = std::malloc(sizeof(Mutex));
    if (memory == nullptr)
        return nullptr;
    return new (memory) Mutex(name);
}

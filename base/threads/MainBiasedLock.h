// A re-entrant lock that costs the main thread no locked instruction while
// no other thread wants it. Script code runs on the main thread and takes
// such a lock at every builtin call (data structure lookups above all),
// while other threads (HTTP, asynchronous events, the debugger, extensions)
// take it now and then.
//
// The main thread marks itself inside with a plain store and enters when no
// other thread wants the lock. Another thread first says it wants the lock,
// then makes every thread of the process pass a full memory barrier
// (membarrier): after that the main thread either was seen inside, and the
// other thread waits until it leaves, or it sees the want and takes the
// mutex. While any other thread wants the lock, everyone takes the mutex.
// Where the kernel refuses membarrier the main thread always takes the
// mutex.
#pragma once

#include "base/threads/Mutex.h"

#include <atomic>
#include <cstdint>

class MainBiasedLock
{
public:
    explicit MainBiasedLock(const char* name);
    MainBiasedLock(const MainBiasedLock&) = delete;
    MainBiasedLock& operator=(const MainBiasedLock&) = delete;

    void Lock();
    void Unlock();

    // Whether the main thread enters without the mutex while no other thread
    // wants the lock (false where membarrier is refused).
    static bool Biased();

private:
    void LockOther();

    Mutex m_mutex;
    std::atomic<int32_t> m_othersWanting{0};
    std::atomic<bool> m_mainInside{false};
    // The main thread's own: its nesting and whether its outermost entry
    // took the mutex.
    int32_t m_mainDepth = 0;
    bool m_mainHoldsMutex = false;
};

#include "base/threads/MainBiasedLock.h"

#include "base/threads/MainThread.h"

#include <linux/membarrier.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// -1 until the thread first takes a biased lock.
thread_local int8_t t_isMain = -1;

bool OnMainThread()
{
    if (t_isMain < 0)
        t_isMain = IsMainThread() ? 1 : 0;
    return t_isMain != 0;
}

bool RegisterMembarrier()
{
    return syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

// Every running thread of the process has passed a full memory barrier when
// this returns.
void BarrierOnAllThreads()
{
    syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
}

// The main thread's sections are short: a few pauses, then giving the core
// away.
void WaitWhileInside(const std::atomic<bool>& inside)
{
    for (int spins = 0; inside.load(std::memory_order_acquire); ++spins) {
        if (spins < 64)
            __builtin_ia32_pause();
        else
            sched_yield();
    }
}
} // namespace

MainBiasedLock::MainBiasedLock(const char* name) : m_mutex(name)
{}

bool MainBiasedLock::Biased()
{
    // Registered once, before any thread can ask for the barrier.
    static const bool s_registered = RegisterMembarrier();
    return s_registered;
}

void MainBiasedLock::Lock()
{
    if (!OnMainThread()) {
        LockOther();
        return;
    }
    if (m_mainDepth++ > 0)
        return;
    if (Biased()) {
        m_mainInside.store(true, std::memory_order_relaxed);
        // Only the compiler must keep the store before the load: the other
        // side's membarrier orders them on the processor.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (m_othersWanting.load(std::memory_order_acquire) == 0) {
            m_mainHoldsMutex = false;
            return;
        }
        m_mainInside.store(false, std::memory_order_release);
    }
    m_mutex.Lock();
    m_mainHoldsMutex = true;
}

void MainBiasedLock::LockOther()
{
    m_othersWanting.fetch_add(1, std::memory_order_seq_cst);
    if (Biased()) {
        BarrierOnAllThreads();
        WaitWhileInside(m_mainInside);
    }
    m_mutex.Lock();
}

void MainBiasedLock::Unlock()
{
    if (!OnMainThread()) {
        m_mutex.Unlock();
        m_othersWanting.fetch_sub(1, std::memory_order_release);
        return;
    }
    if (--m_mainDepth > 0)
        return;
    if (m_mainHoldsMutex)
        m_mutex.Unlock();
    else
        m_mainInside.store(false, std::memory_order_release);
}

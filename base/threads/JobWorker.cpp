#include "base/threads/JobWorker.h"

#include "base/memory/MemoryManager.h"
#include "base/threads/Mutex.h"
#include "base/threads/Thread.h"
#include "host/time/HostTime.h"

#include <chrono>
#include <cstring>

namespace
{
// Counts every job of the process.
std::atomic<int64_t> s_nextJobId{0};

// A worker whose queue holds only jobs waiting for tokens looks again after
// this timer wait: token releases do not wake it.
constexpr int64_t kBlockedWaitMicroseconds = 250;
// A worker with an empty queue sleeps until a job is queued, so that idle
// workers cost nothing between frames; the bound only lets it see a stop
// request.
constexpr std::chrono::seconds kLongestIdleWait{1};

void FreeJob(Job* job)
{
    MemoryManager::Free(job->dependencies);
    MemoryManager::Free(job);
}
} // namespace

JobWorker::JobWorker(JobManager* manager, int32_t index)
    : m_pManager(manager)
    , m_pThread(new Thread())
    , m_index(index)
    , m_pLock(new Mutex("JobWorker"))
{
    m_ring = static_cast<Job**>(
        MemoryManager::Alloc(sizeof(Job*) * static_cast<uint64_t>(m_capacity), __FILE__, __LINE__, true));
}

JobWorker::~JobWorker()
{
    for (int32_t i = m_head; m_pending.load() > 0; i = (i + 1) % m_capacity, m_pending.fetch_sub(1))
        FreeJob(m_ring[i]);
    MemoryManager::Free(m_ring);
    delete m_pThread;
    delete m_pLock;
}

void JobWorker::Grow()
{
    const int32_t oldCapacity = m_capacity;
    m_capacity = oldCapacity == 0 ? 2 : oldCapacity * 2;
    MemoryManager::ReAllocInto(&m_ring, sizeof(Job*) * static_cast<uint64_t>(m_capacity), __FILE__, __LINE__);
    // A wrapped queue continues past the old end, so it reads in order again.
    if (m_tail < m_head)
    {
        std::memcpy(m_ring + oldCapacity, m_ring, sizeof(Job*) * static_cast<size_t>(m_tail));
        m_tail += oldCapacity;
    }
}

int64_t JobWorker::AddJob(JobManager::JobFunction function, intptr_t reserved, void* data, int32_t token,
    const int32_t* dependencies, int32_t dependencyCount)
{
    if (function == nullptr)
        return -1;
    auto* job = static_cast<Job*>(MemoryManager::Alloc(sizeof(Job), __FILE__, __LINE__, false));
    if (job == nullptr)
        return -1;
    *job = Job{s_nextJobId.fetch_add(1), function, reserved, data, token >= 0 ? token : -1, nullptr, 0};
    if (dependencies != nullptr && dependencyCount > 0)
    {
        const uint64_t bytes = sizeof(int32_t) * static_cast<uint64_t>(dependencyCount);
        job->dependencies = static_cast<int32_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, false));
        if (job->dependencies == nullptr)
        {
            FreeJob(job);
            return -1;
        }
        std::memcpy(job->dependencies, dependencies, bytes);
        job->dependencyCount = dependencyCount;
    }
    // Taken now: the worker may run and free the job as soon as it is queued.
    const int64_t id = job->id;
    ScopedLock lock(m_pLock);
    if (m_pending.load() >= m_capacity - 1)
        Grow();
    m_ring[m_tail] = job;
    m_tail = (m_tail + 1) % m_capacity;
    const int32_t pending = m_pending.fetch_add(1) + 1;
    if (pending > m_peak)
        m_peak = pending;
    // Taking the idle lock orders the new count before a sleeping worker's
    // next look, so the wake cannot fall between its look and its sleep.
    {
        std::lock_guard<std::mutex> idle(m_idleLock);
    }
    m_idleWake.notify_one();
    return id;
}

bool JobWorker::Runnable(const Job* job) const
{
    for (int32_t i = 0; i < job->dependencyCount; ++i)
        if (m_pManager->TokenHeld(job->dependencies[i]))
            return false;
    return true;
}

bool JobWorker::RunOneJob()
{
    if (m_pending.load() == 0)
        return true;
    Job* job = nullptr;
    {
        ScopedLock lock(m_pLock);
        int32_t i = m_head;
        while (!Runnable(m_ring[i]))
        {
            i = (i + 1) % m_capacity;
            if (i == m_tail)
                return false;
        }
        job = m_ring[i];
        // The skipped-over head job takes the runnable job's place.
        if (i != m_head)
            m_ring[i] = m_ring[m_head];
        m_head = (m_head + 1) % m_capacity;
        m_pending.fetch_sub(1);
    }
    m_currentJob.exchange(job->id);
    // Cleared however the release ends: on the main thread a bad release is
    // a script error that unwinds through here.
    struct ClearCurrent
    {
        std::atomic<int64_t>& current;
        ~ClearCurrent() { current.store(-1); }
    } clear{m_currentJob};
    job->function(job->data);
    const int32_t token = job->token;
    FreeJob(job);
    if (token != -1)
        m_pManager->ReleaseTaskToken(token);
    return true;
}

void JobWorker::SleepUntilQueued()
{
    std::unique_lock<std::mutex> idle(m_idleLock);
    m_idleWake.wait_for(idle, kLongestIdleWait, [this] { return m_pending.load() > 0; });
}

int64_t JobWorker::Loop(Thread* thread)
{
    auto* worker = static_cast<JobWorker*>(thread->data);
    while (!thread->StopRequested())
    {
        if (worker->m_pending.load() == 0)
        {
            worker->m_state.store(2);
            worker->SleepUntilQueued();
            continue;
        }
        worker->m_state.store(1);
        if (!worker->RunOneJob())
            HostTime_SleepMicroseconds(kBlockedWaitMicroseconds);
    }
    return 0;
}

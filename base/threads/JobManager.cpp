/*
 * Spreads jobs over worker queues and keeps the reference counts of task tokens. Init must come
 * before StartThreads and any token call, because it creates the workers and the lock. AddJob
 * takes a reference on the job's token, then passes the job to the worker that ChooseWorker picks.
 * The lock guards the token map, and errors are reported only after it is released.
 */
#include "base/threads/JobManager.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/threads/JobWorker.h"
#include "base/threads/Mutex.h"
#include "base/threads/Thread.h"
#include "base/time/Timing.h"

#include <algorithm>
#include <cstdlib>

JobManager* g_pJobManager = nullptr;

namespace
{
// Worker choice looks at no more workers than this, whatever the count.
constexpr int32_t kMaxProbes = 8;
} // namespace

int32_t JobManager_WorkerCountFor(int32_t processors)
{
    // 8 processors give 6 workers; 1 or 2 would give none, so the result is raised to 1.
    return std::max(processors - 2, 1);
}

JobManager::JobManager() = default;

JobManager::~JobManager()
{
    // Workers come from new but their array from MemoryManager, so each is released its own way,
    // the workers first while the array can still be read.
    for (int32_t i = 0; i < m_workerCount; ++i)
        delete m_workers[i];
    MemoryManager::Free(m_workers);
    delete m_pLock;
}

void JobManager::Init()
{
    m_workerCount = JobManager_WorkerCountFor(Thread_GetProcessorCount());
    m_workers = static_cast<JobWorker**>(
        MemoryManager::Alloc(sizeof(JobWorker*) * static_cast<uint64_t>(m_workerCount), __FILE__, __LINE__, true));
    for (int32_t i = 0; i < m_workerCount; ++i)
        m_workers[i] = new JobWorker(this, i);
    m_nextToken.store(0);
    m_tokens.Init();
    m_pLock = new Mutex("JobManager");
}

void JobManager::StartThreads()
{
    for (int32_t i = 0; i < m_workerCount; ++i)
        if (Thread* thread = m_workers[i]->ThreadRecord())
            Thread_Start(thread, JobWorker::Loop, m_workers[i], "Job Worker Thread", kThreadPriorityNormal);
}

JobWorker* JobManager::ChooseWorker()
{
    const int32_t probes = std::min(m_workerCount, kMaxProbes);
    JobWorker* best = nullptr;
    for (int32_t i = 0; i < probes; ++i)
    {
        // Up to eight workers are looked at in order; with more, eight random draws are made,
        // which may repeat a worker.
        JobWorker* worker = m_workers[m_workerCount <= kMaxProbes ? i : std::rand() % m_workerCount];
        // An idle worker ends the search at once. Otherwise the shortest queue seen wins, and a
        // tie keeps the earlier one.
        if (worker->Pending() == 0)
            return worker;
        if (best == nullptr || worker->Pending() < best->Pending())
            best = worker;
    }
    return best;
}

int64_t JobManager::AddJob(JobFunction function, intptr_t reserved, void* data, int32_t token,
    const int32_t* dependencies, int32_t dependencyCount)
{
    if (m_workerCount <= 0 || function == nullptr)
        return -1;
    // The job's reference is taken before queueing, so the caller may release its own once AddJob
    // returns without the token vanishing under the job. A negative token skips this step.
    const bool tokenMissing = token >= 0 && !AcquireLocked(token);
    const int64_t id = ChooseWorker()->AddJob(function, reserved, data, token, dependencies, dependencyCount);
    // Reported once the job is queued: the report may raise a script error.
    if (tokenMissing)
        ReportError("JobManager::AcquireTaskToken() - token %d doesn't exist\n", token);
    return id;
}

int32_t JobManager::CreateTaskToken()
{
    ScopedLock lock(m_pLock);
    int32_t token = m_nextToken.fetch_add(1);
    // After 2147483647 the atomic counter wraps to a negative value; this caller then gets 0 and
    // the next one 1.
    if (token < 0)
    {
        token = 0;
        m_nextToken.store(1);
    }
    m_tokens.Insert(token, 1);
    return token;
}

bool JobManager::AcquireLocked(int32_t token)
{
    ScopedLock lock(m_pLock);
    // FindValue gives a pointer to the count inside the map, so the increment must happen while
    // the lock is still held.
    int32_t* count = m_tokens.FindValue(token);
    if (count == nullptr)
        return false;
    ++*count;
    return true;
}

void JobManager::AcquireTaskToken(int32_t token)
{
    if (!AcquireLocked(token))
        ReportError("JobManager::AcquireTaskToken() - token %d doesn't exist\n", token);
}

void JobManager::ReleaseTaskToken(int32_t token)
{
    bool found = false;
    // Copied out of the map so that the reports below can use it after the lock is gone.
    int32_t count = 0;
    {
        ScopedLock lock(m_pLock);
        int32_t* entry = m_tokens.FindValue(token);
        found = entry != nullptr;
        if (found)
        {
            count = *entry;
            // The last reference deletes the entry instead of storing 0, because TokenHeld tests
            // presence only. A token created and then acquired once goes from 2 to 1 on the first
            // release and disappears on the second.
            if (count == 1)
                m_tokens.Delete(token);
            else if (count > 1)
                --*entry;
        }
    }
    // Reported outside the lock: on the main thread a report raises a script
    // error that unwinds through the caller.
    if (!found)
        ReportError("JobManager::ReleaseTaskToken() - token %d doesn't exist\n", token);
    else if (count <= 0)
        ReportError("JobManager::ReleaseTaskToken() - token %d has invalid refcount %d - have you missed an acquire?\n",
            token, count - 1);
}

bool JobManager::TokenHeld(int32_t token)
{
    ScopedLock lock(m_pLock);
    // True only for the moment of the call: another thread may drop the last reference as soon as
    // the lock is released.
    return m_tokens.FindValue(token) != nullptr;
}

int64_t JobManager::IdleHook(int64_t waitMicroseconds)
{
    if (m_workerCount > 0 && m_workers[0]->Pending() > 0)
    {
        const int64_t first = Timing_GetTime();
        waitMicroseconds -= Timing_GetTime() - first;
    }
    return std::max<int64_t>(waitMicroseconds, 0);
}

// Short background jobs (image decoding, file reads) on a fixed set of
// worker threads, each with its own queue. Jobs can hold a task token (a
// reference-counted id) and can wait for tokens to be released completely.
#pragma once

#include "base/containers/HashMap.h"

#include <atomic>
#include <cstdint>

class JobWorker;
class Mutex;

class JobManager
{
public:
    typedef void (*JobFunction)(void* data);

    JobManager();
    // Deletes the workers; their threads must not be running. The one
    // global manager is never deleted.
    ~JobManager();
    JobManager(const JobManager&) = delete;
    JobManager& operator=(const JobManager&) = delete;

    // Creates max(processors - 2, 1) workers with empty queues.
    void Init();
    // Starts the thread of every worker.
    void StartThreads();

    // Queues function(data) on a worker, holding a reference on the task token
    // (-1: none) while it waits and runs; the job does not start before every
    // listed token has been released completely. The job id, or -1 when there
    // are no workers or no function.
    int64_t AddJob(JobFunction function, intptr_t reserved, void* data, int32_t token, const int32_t* dependencies,
        int32_t dependencyCount);

    // A new token with one reference, held by the caller.
    int32_t CreateTaskToken();
    void AcquireTaskToken(int32_t token);
    // Drops one reference; the last one removes the token, which frees every
    // job that waits for it.
    void ReleaseTaskToken(int32_t token);
    // Whether a token still has references (a job waiting for it is blocked).
    bool TokenHeld(int32_t token);

    // The frame's remaining wait in microseconds, less the time of one clock
    // read when worker 0 has work pending; never below 0.
    int64_t IdleHook(int64_t waitMicroseconds);

    int32_t WorkerCount() const { return m_workerCount; }
    JobWorker* Worker(int32_t index) const { return m_workers[index]; }

private:
    // False with the lock released when the token is absent.
    bool AcquireLocked(int32_t token);
    JobWorker* ChooseWorker();

    JobWorker** m_workers = nullptr;
    int32_t m_workerCount = 0;
    std::atomic<int32_t> m_nextToken{0};
    CHashMap<int32_t, int32_t> m_tokens{128};
    Mutex* m_pLock = nullptr;
};

// Workers for a machine with this many processors: two are left to the
// main thread and the rest of the process, at least one is made.
int32_t JobManager_WorkerCountFor(int32_t processors);

// The one job manager; null until the start-up sequence creates it.
extern JobManager* g_pJobManager;

// One job worker: a thread and its own ring of queued jobs. Jobs run in
// queue order, except that a job still waiting for a task token is overtaken
// by the runnable jobs behind it.
#pragma once

#include "base/threads/JobManager.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class Mutex;
struct Thread;

// A queued job; allocated when queued and freed by the worker once it ran.
struct Job
{
    int64_t id;
    JobManager::JobFunction function;
    intptr_t reserved;
    void* data;
    int32_t token;
    int32_t* dependencies;
    int32_t dependencyCount;
};

class JobWorker
{
public:
    JobWorker(JobManager* manager, int32_t index);
    // Frees the jobs still queued without running them, the ring and the
    // thread record; the thread must not be running.
    ~JobWorker();
    JobWorker(const JobWorker&) = delete;
    JobWorker& operator=(const JobWorker&) = delete;

    // Queues a job (the token, when >= 0, was acquired by the caller or is
    // recorded anyway); the job id, or -1 without a function.
    int64_t AddJob(JobManager::JobFunction function, intptr_t reserved, void* data, int32_t token,
        const int32_t* dependencies, int32_t dependencyCount);
    // Runs the first runnable job; false when jobs are pending but all of
    // them wait for tokens.
    bool RunOneJob();
    // The worker's thread function.
    static int64_t Loop(Thread* thread);

    int32_t Pending() const { return m_pending.load(std::memory_order_acquire); }
    int32_t Capacity() const { return m_capacity; }
    int32_t Peak() const { return m_peak; }
    int32_t State() const { return m_state.load(std::memory_order_relaxed); }
    int64_t CurrentJob() const { return m_currentJob.load(std::memory_order_relaxed); }
    Thread* ThreadRecord() const { return m_pThread; }

private:
    bool Runnable(const Job* job) const;
    void Grow();
    // Blocks while the queue is empty (bounded, for stop requests).
    void SleepUntilQueued();

    JobManager* m_pManager;
    Thread* m_pThread;
    Job** m_ring = nullptr;
    int32_t m_head = 0;
    int32_t m_tail = 0;
    std::atomic<int32_t> m_pending{0};
    int32_t m_capacity = 8;
    int32_t m_peak = 0;
    int32_t m_index;
    std::atomic<int32_t> m_state{1};
    std::atomic<int64_t> m_currentJob{-1};
    Mutex* m_pLock;
    std::mutex m_idleLock;
    std::condition_variable m_idleWake;
};

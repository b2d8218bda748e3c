#include "runtime/gc/GC_Thread.h"

#include "base/threads/Thread.h"
#include "base/time/FrameClock.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_DeferredList.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
constexpr int64_t kMaxTurn = 40000; // microseconds
// The shortest wait between turns. A hand-over wakes the thread at once, so
// the floor costs no latency; it keeps a game speed of a million frames a
// second (a 1 microsecond period) from turning the wait into a spin.
constexpr double kShortestWait = 1000.0; // microseconds

Thread* g_pGCThread = nullptr;
// Never destroyed: the thread may outlive static destruction at process end.
std::vector<ZqObjectBase*>& g_DeadList = *new std::vector<ZqObjectBase*>(); // filled by the sweep
std::vector<ZqObjectBase*>& g_Batch = *new std::vector<ZqObjectBase*>();    // the thread's while a batch is pending
std::atomic<uint32_t> g_BatchesRequested{0};
std::atomic<uint32_t> g_BatchesProcessed{0};
// The counters change under this lock, so that a waiter cannot miss the
// change between its test and its wait.
std::mutex& g_WakeLock = *new std::mutex();
std::condition_variable& g_HandedOver = *new std::condition_variable(); // a batch, or the stop
std::condition_variable& g_Processed = *new std::condition_variable();
bool g_StopWanted = false; // under g_WakeLock

bool BatchPending() { return g_BatchesProcessed.load(std::memory_order_acquire) != g_BatchesRequested.load(std::memory_order_acquire); }

void ProcessBatch()
{
    GC_DeleteDeferredArrays(&g_GCDeferred);
    for (ZqObjectBase* object : g_Batch)
        object->ReleaseDeferred(&g_GCDeferred);
    g_Batch.clear();
    {
        std::lock_guard<std::mutex> lock(g_WakeLock);
        g_BatchesProcessed.fetch_add(1, std::memory_order_acq_rel);
    }
    g_Processed.notify_all();
}

bool HandedOverOrStopped()
{
    return g_StopWanted || BatchPending();
}

// Sleeps for the turn's wait, or until a batch is handed over or the stop is asked.
void WaitForTurn(double microseconds)
{
    std::unique_lock<std::mutex> lock(g_WakeLock);
    g_HandedOver.wait_for(lock, std::chrono::microseconds(static_cast<int64_t>(microseconds)), HandedOverOrStopped);
}

// After a turn with nothing to release the next turns would find nothing
// either, and leave the collection time as this one did (about 0): the
// thread sleeps until a hand-over or the stop instead of waking every turn.
void WaitForHandOver()
{
    std::unique_lock<std::mutex> lock(g_WakeLock);
    g_HandedOver.wait(lock, HandedOverOrStopped);
}

int64_t ThreadMain(Thread* thread)
{
    int64_t lastTurn = -1;
    double sleep = 0.0;
    bool first = true;
    while (!thread->StopRequested())
    {
        const int64_t now = GC_Now();
        const bool pending = BatchPending();
        int64_t deadline = -1;
        if (lastTurn >= 0)
        {
            const double rate = std::max(1.0, FrameClock_GetFPS(&g_GameClock));
            const int64_t period = static_cast<int64_t>(1000000.0 / rate);
            const int64_t wait = std::min({pending ? now - lastTurn : period, period, kMaxTurn});
            deadline = now + wait;
        }
        lastTurn = now;
        if (pending)
            ProcessBatch();
        if (deadline < 0)
            continue;
        g_GC.collectionTime = GC_Now() - now;
        if (first)
        {
            sleep = 0.0;
            first = false;
        }
        else
        {
            const double left = static_cast<double>(deadline - GC_Now());
            const double x = left * 0.7;
            sleep = x < sleep ? x : sleep + (left - sleep) * 0.02;
        }
        sleep = std::max(sleep, 0.0);
        if (pending)
            WaitForTurn(std::max(sleep, kShortestWait));
        else
            WaitForHandOver();
    }
    return 0;
}
} // namespace

void GC_StartThread()
{
    if (g_pGCThread != nullptr)
        return;
    g_pGCThread = new Thread();
    if (!Thread_Start(g_pGCThread, &ThreadMain, nullptr, "GC Thread", kThreadPriorityNormal))
    {
        delete g_pGCThread;
        g_pGCThread = nullptr;
    }
}

void GC_StopThread()
{
    if (g_pGCThread == nullptr)
        return;
    GC_ThreadWait();
    g_pGCThread->RequestStop();
    {
        std::lock_guard<std::mutex> lock(g_WakeLock);
        g_StopWanted = true;
    }
    g_HandedOver.notify_all();
    Thread_Join(g_pGCThread);
    g_StopWanted = false; // the thread has ended: no one else reads it
    delete g_pGCThread;
    g_pGCThread = nullptr;
    g_GC.threadActive = false;
    GC_ProcessDeferred();
    GC_DeleteDeferredArrays(&g_GCDeferred);
}

bool GC_ThreadRunning() { return g_pGCThread != nullptr; }

std::vector<ZqObjectBase*>& GC_ThreadDeadList() { return g_DeadList; }

void GC_ThreadHandOver()
{
    g_Batch.swap(g_DeadList);
    {
        std::lock_guard<std::mutex> lock(g_WakeLock);
        g_BatchesRequested.fetch_add(1, std::memory_order_acq_rel);
    }
    g_HandedOver.notify_one();
}

bool GC_ThreadBusy() { return BatchPending(); }

void GC_ThreadWait()
{
    if (g_pGCThread == nullptr)
        return;
    std::unique_lock<std::mutex> lock(g_WakeLock);
    g_Processed.wait(lock, [] { return !BatchPending(); });
}

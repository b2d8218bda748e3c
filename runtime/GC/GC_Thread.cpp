/*
 * Runs a background thread that releases the dead objects found by a collection. The sweep fills
 * the dead list, GC_ThreadHandOver swaps it into the batch and raises the request counter, and the
 * thread releases the batch and raises the processed counter. Unequal counters mean that the
 * thread owns the batch, so the other side must wait for them to match before it hands over again.
 */
#include "runtime/GC/GC_Thread.h"

#include "base/threads/Thread.h"
#include "base/time/FrameClock.h"
#include "base/time/Timing.h"
#include "runtime/Code/ZqObjectBase.h"
#include "runtime/GC/GC_Collector.h"
#include "runtime/GC/GC_DeferredList.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
constexpr int64_t kMaxTurn = 40000; // microseconds

Thread* g_pGCThread = nullptr;
// Never destroyed: the thread may outlive static destruction at process end.
std::vector<ZqObjectBase*>& g_DeadList = *new std::vector<ZqObjectBase*>(); // filled by the sweep
std::vector<ZqObjectBase*>& g_Batch = *new std::vector<ZqObjectBase*>();    // the thread's while a batch is pending
std::atomic<uint32_t> g_BatchesRequested{0};
std::atomic<uint32_t> g_BatchesProcessed{0};

bool BatchPending() { return g_BatchesProcessed.load(std::memory_order_acquire) != g_BatchesRequested.load(std::memory_order_acquire); }

// Deletes what is already on the deferred list before releasing objects with that same list, so
// what this batch adds is not deleted here.
void ProcessBatch()
{
    GC_DeleteDeferredArrays(&g_GCDeferred);
    for (ZqObjectBase* object : g_Batch)
        object->ReleaseDeferred(&g_GCDeferred);
    g_Batch.clear();
    // Raised only after the batch is cleared: whoever then sees equal counters also sees an empty
    // batch that may be swapped.
    g_BatchesProcessed.fetch_add(1, std::memory_order_acq_rel);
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
        // The first turn has no earlier one to measure from, so it goes round again without
        // sleeping.
        if (lastTurn >= 0)
        {
            const double rate = std::max(1.0, FrameClock_GetFPS(&g_GameClock));
            const int64_t period = static_cast<int64_t>(1000000.0 / rate);
            // At 60 FPS the period is 16666 microseconds and is the wait when idle; at 10 FPS it
            // is 100000, cut to 40000. With a batch pending and the last turn begun 5000 ago, the
            // wait is 5000.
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
            // Drops at once to 70% of the time left when that is shorter, but otherwise grows by
            // 2% of the gap. From a sleep of 0 with 10000 left it becomes 200.
            sleep = x < sleep ? x : sleep + (left - sleep) * 0.02;
        }
        sleep = std::max(sleep, 0.0);
        // A zero sleep still yields, so an idle thread does not spin hot.
        if (sleep < 1.0)
            std::this_thread::yield();
        else
            Timing_Sleep(static_cast<uint64_t>(sleep), false);
    }
    return 0;
}
} // namespace

void GC_StartThread()
{
    if (g_pGCThread != nullptr)
        return;
    g_pGCThread = new Thread();
    // On failure the pointer returns to null, so GC_ThreadRunning reports false and a later call
    // can try again.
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
    // The wait precedes the stop request because the loop tests for a stop before it looks for a
    // batch, and could leave a pending one unreleased.
    GC_ThreadWait();
    g_pGCThread->RequestStop();
    Thread_Join(g_pGCThread);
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
    // The swap must come before the counter is raised, since the raise is what lets the thread
    // touch the batch. The dead list receives the batch's emptied vector.
    g_Batch.swap(g_DeadList);
    g_BatchesRequested.fetch_add(1, std::memory_order_acq_rel);
}

bool GC_ThreadBusy() { return BatchPending(); }

void GC_ThreadWait()
{
    // Without a thread nothing would raise the processed counter, so the pointer is tested first
    // to avoid waiting forever.
    while (g_pGCThread != nullptr && BatchPending())
        std::this_thread::yield();
}

/*
 * Runs the mutex, thread and thread-local wrappers against real threads and checks what the
 * starting thread can observe. A test typically hands Thread_Start a function and a pointer to a
 * local; the function finds that pointer in thread->data, and results come back through atomics or
 * the Thread record itself. Since the shared object lives on the test's stack, the join has to
 * come before the test returns.
 */
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>

#include "base/threads/Mutex.h"
#include "base/threads/Thread.h"

namespace
{
struct LockProbe
{
    Mutex* mutex;
    std::atomic<bool> acquired{false};
};

int64_t TakeLockOnce(Thread* thread)
{
    auto* probe = static_cast<LockProbe*>(thread->data);
    probe->mutex->Lock();
    probe->acquired = true;
    probe->mutex->Unlock();
    return 0;
}

int64_t PollUntilStopped(Thread* thread)
{
    auto* turns = static_cast<std::atomic<int>*>(thread->data);
    while (!thread->StopRequested())
    {
        ++*turns;
        Thread_Sleep(1);
    }
    // The join in the test expects 0 although this returns 7, so Thread_Join's result is not the
    // function's own.
    return 7;
}

int64_t ReturnAtOnce(Thread*)
{
    return 3;
}

void WaitUntilFinished(const Thread& thread)
{
    while (!thread.Finished())
        Thread_Sleep(1);
}
} // namespace

TEST(Mutex, ReentrantHolderBlocksOthersUntilFullyReleased)
{
    Mutex mutex("TestMutex");
    ASSERT_TRUE(mutex.Lock());
    ASSERT_TRUE(mutex.Lock());

    LockProbe probe{&mutex};
    Thread thread;
    ASSERT_TRUE(Thread_Start(&thread, TakeLockOnce, &probe, "lock probe", kThreadPriorityNormal));
    mutex.Unlock();
    // Gives the probe thread time to reach Lock, so a mutex freed by the first of two unlocks
    // would show up as acquired.
    Thread_Sleep(20);
    EXPECT_FALSE(probe.acquired) << "one release of two must keep the lock held";
    mutex.Unlock();
    EXPECT_EQ(Thread_Join(&thread), 0);
    EXPECT_TRUE(probe.acquired);
}

TEST(Mutex, LazilyCreatedOnTheCHeap)
{
    static Mutex* lazy = nullptr;
    if (lazy == nullptr)
        lazy = Mutex_CreateOnCHeap("LazyMutex");
    ASSERT_NE(lazy, nullptr);
    // Both guards lock on one thread, which would hang here if the mutex were not reentrant; they
    // are destroyed in reverse order, inner first.
    ScopedLock outer(lazy);
    ScopedLock inner(lazy);
}

TEST(Thread, RunsUntilAskedToStopAndIsJoined)
{
    std::atomic<int> turns{0};
    Thread thread;
    EXPECT_EQ(thread.handle, 0u);
    ASSERT_TRUE(Thread_Start(&thread, PollUntilStopped, &turns, "Job Worker Thread", kThreadPriorityNormal));
    EXPECT_FALSE(thread.Finished());
    // Three turns show that the function is really looping before it is asked to stop.
    while (turns.load() < 3)
        Thread_Sleep(1);
    thread.RequestStop();
    EXPECT_EQ(Thread_Join(&thread), 0);
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(thread.stopFlag, 1);
    EXPECT_EQ(thread.lastError, 0u);
}

TEST(Thread, RunningFlagDropsWhenTheFunctionReturns)
{
    Thread thread;
    ASSERT_TRUE(Thread_Start(&thread, ReturnAtOnce, nullptr, "quick", kThreadPriorityNormal));
    // Polls instead of joining, so the drop of the running flag is seen to come from the
    // function's return and not from Thread_Join.
    WaitUntilFinished(thread);
    EXPECT_EQ(thread.running.load(), 0);
    EXPECT_EQ(Thread_Join(&thread), 0);
    EXPECT_EQ(Thread_Join(&thread), 0); // nothing left to wait for
    // The record can start a thread again.
    ASSERT_TRUE(Thread_Start(&thread, ReturnAtOnce, nullptr, "quick", kThreadPriorityNormal));
    EXPECT_EQ(Thread_Join(&thread), 0);
}

struct PriorityCase
{
    // A plain integer, so that a value outside the named kinds, such as 5, can be tested.
    int32_t kind;
    int expectedPolicy;
};

void PrintTo(const PriorityCase& c, std::ostream* out)
{
    *out << "kind " << c.kind;
}

class ThreadPriority : public testing::TestWithParam<PriorityCase>
{
};

TEST_P(ThreadPriority, KindSetsTheSchedulingPolicy)
{
    const PriorityCase c = GetParam();
    std::atomic<int> turns{0};
    Thread thread;
    // PollUntilStopped keeps the thread alive while its policy is read; the handle must not be
    // queried after the join.
    ASSERT_TRUE(Thread_Start(&thread, PollUntilStopped, &turns, "priority", c.kind));
    int policy = -1;
    sched_param parameters{};
    ASSERT_EQ(pthread_getschedparam(thread.handle, &policy, &parameters), 0);
    thread.RequestStop();
    Thread_Join(&thread);
    EXPECT_EQ(policy, c.expectedPolicy);
}

// Kind 5 is no kind: the thread keeps the default policy.
INSTANTIATE_TEST_SUITE_P(Kinds, ThreadPriority,
                         testing::Values(PriorityCase{kThreadPriorityBelowNormal, SCHED_BATCH},
                                         PriorityCase{kThreadPriorityNormal, SCHED_OTHER},
                                         PriorityCase{5, SCHED_OTHER}),
                         [](const testing::TestParamInfo<PriorityCase>& param) {
                             return "Kind" + std::to_string(param.param.kind);
                         });

TEST(Thread, StartedThreadsClearTheMainThreadMarker)
{
    if (g_MainThreadMarkerSlot < 0)
        g_MainThreadMarkerSlot = ThreadLocal_Alloc();
    ASSERT_GE(g_MainThreadMarkerSlot, 0);
    ASSERT_TRUE(ThreadLocal_SetValue(g_MainThreadMarkerSlot, reinterpret_cast<void*>(1)));

    // Static so that the lambda can reach it without a capture; starting at -1 tells a thread that
    // never wrote from one that read null.
    static void* seen = reinterpret_cast<void*>(-1);
    Thread thread;
    ASSERT_TRUE(Thread_Start(
        &thread,
        [](Thread*) -> int64_t {
            seen = ThreadLocal_GetValue(g_MainThreadMarkerSlot);
            return 0;
        },
        nullptr, "marker", kThreadPriorityNormal));
    Thread_Join(&thread);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(ThreadLocal_GetValue(g_MainThreadMarkerSlot), reinterpret_cast<void*>(1));
    ThreadLocal_SetValue(g_MainThreadMarkerSlot, nullptr);
}

TEST(Thread, ProcessorCountIsPositive)
{
    EXPECT_GE(Thread_GetProcessorCount(), 1);
}

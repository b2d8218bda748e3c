#include "base/test/TestHooks.h"
#include "base/time/Timing.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// The thread that switched unpaced frames on drives the clock: each of its
// reads moves the clock on a little, so that the spin of a precise wait
// ends, and its sleeps move it by the whole time asked for. Other threads
// (the collector, the mixer) only read it, and their sleeps wait until the
// driving thread has moved it far enough, so that they neither spin nor
// change the run's time.
constexpr int64_t kReadAdvance = 100;
std::atomic<int64_t> s_now{0};
std::atomic<bool> s_on{false};
std::atomic<std::thread::id> s_driver;

std::mutex s_wakeLock;
std::condition_variable s_wake;
// The earliest end among the sleeping threads; the driver wakes them only
// once it passes.
std::atomic<int64_t> s_nextWake{INT64_MAX};

void WakeSleepers()
{
    std::lock_guard<std::mutex> lock(s_wakeLock);
    s_nextWake.store(INT64_MAX);
    s_wake.notify_all();
}

void Advance(int64_t us)
{
    const int64_t now = s_now.fetch_add(us) + us;
    if (now >= s_nextWake.load())
        WakeSleepers();
}

bool IsDriver()
{
    return std::this_thread::get_id() == s_driver.load();
}

// Until the clock reaches end, or as long as the same real wait would take,
// so that a thread is never held once the run stops moving the clock (a
// thread being joined at shutdown).
void WaitForClock(int64_t end, int64_t us)
{
    const auto realEnd = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    std::unique_lock<std::mutex> lock(s_wakeLock);
    for (;;) {
        // Published before the clock is read again, so that an advance
        // either is seen here or sees this end and wakes the thread.
        if (end < s_nextWake.load())
            s_nextWake.store(end);
        if (!s_on.load() || s_now.load() >= end)
            return;
        if (s_wake.wait_until(lock, realEnd) == std::cv_status::timeout)
            return;
    }
}

int64_t ReadCounter()
{
    if (!IsDriver())
        return s_now.load();
    Advance(kReadAdvance);
    return s_now.load();
}

int64_t ReadMilliseconds()
{
    return ReadCounter() / 1000;
}

void Sleep(int64_t us)
{
    if (IsDriver())
        Advance(us);
    else
        WaitForClock(s_now.load() + us, us);
}

void NoMessages() {}

const TimingSource kUnpacedSource = {ReadCounter, 1000000, ReadMilliseconds, Sleep, NoMessages};
} // namespace

void TestHooks_SetUnpacedFrames(bool on)
{
    // Each unpaced run starts its clock at 0, so that what the game derives
    // from the clock (randomize's seed among it) repeats from run to run.
    s_now.store(0);
    s_driver.store(on ? std::this_thread::get_id() : std::thread::id());
    s_on.store(on);
    // Sleepers of the run that ends go on at once.
    if (!on)
        WakeSleepers();
    TestHooks_SetTimingSource(on ? &kUnpacedSource : nullptr);
}

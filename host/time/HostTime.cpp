#include "host/time/HostTime.h"

#include <cerrno>
#include <ctime>

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;

timespec ToTimespec(int64_t nanos)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(nanos / kNanosPerSecond);
    ts.tv_nsec = static_cast<long>(nanos % kNanosPerSecond);
    return ts;
}

} // namespace

int64_t HostTime_Counter()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}

void HostTime_SleepMicroseconds(int64_t us)
{
    if (us <= 0)
        return;
    HostTime_SleepUntil(HostTime_Counter() + us * 1000);
}

void HostTime_SleepUntil(int64_t counter)
{
    const timespec until = ToTimespec(counter);
    // Absolute sleeps resume correctly after a signal interrupts them.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

HostTimerCaps HostTime_GetTimerCaps()
{
    // The monotonic timer has sub-millisecond resolution: every whole
    // millisecond period from 1 up to a second's worth of seconds is honoured.
    timespec res{};
    int32_t minPeriod = 1;
    if (clock_getres(CLOCK_MONOTONIC, &res) == 0) {
        const int64_t resMs = (static_cast<int64_t>(res.tv_sec) * kNanosPerSecond + res.tv_nsec + 999999) / 1000000;
        if (resMs > minPeriod)
            minPeriod = static_cast<int32_t>(resMs);
    }
    return HostTimerCaps{minPeriod, 1000000};
}

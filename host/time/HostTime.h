// Monotonic clock, precise sleeps and timer capabilities: what the runner's
// frame pacing needs of the system clock.
#pragma once

#include <cstdint>

// Nanoseconds of the monotonic clock; its origin is arbitrary but fixed.
int64_t HostTime_Counter();
// Counter ticks per second.
constexpr int64_t HostTime_CounterFrequency() { return 1000000000; }

// Sleeps for a relative time; returns early only when the time has passed.
void HostTime_SleepMicroseconds(int64_t us);
// Sleeps until the monotonic clock reaches the counter value.
void HostTime_SleepUntil(int64_t counter);

// Range of timer periods in milliseconds that a scheduler resolution may ask for.
struct HostTimerCaps
{
    int32_t minPeriod;
    int32_t maxPeriod;
};
HostTimerCaps HostTime_GetTimerCaps();

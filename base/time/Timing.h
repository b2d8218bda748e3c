// The runner's clock in microseconds and the precise wait that frame pacing,
// graphics pacing and the collector thread's pacing use.
#pragma once

#include <cstdint>

// What the clock and the wait stand on: the monotonic counter, a relative
// sleep and the message pump run while the margin is waited out.
struct TimingSource
{
    int64_t (*counter)();        // ticks of the monotonic counter
    int64_t frequency;           // ticks per second; 0 when there is no counter
    int64_t (*tickMilliseconds)(); // fallback clock without a counter
    void (*sleepMicroseconds)(int64_t us);
    void (*pumpMessages)();
};

// The system's source: the host's monotonic counter and the main-thread pump.
const TimingSource& Timing_SystemSource();

// Takes the counter's frequency and the origin of the clock.
void Timing_Init();
// False while a replaced source (a test's) gives the time.
bool Timing_OnSystemClock();
// Microseconds since Timing_Init.
int64_t Timing_GetTime();
// The raw reading (counter ticks, or microseconds of the tick clock) that
// Timing_Init took as the origin; randomise mixes it into its seed.
int64_t Timing_GetStartReading();

// Waits us microseconds (at most 3 s). Precise: a coarse sleep that stops one
// sleep margin early, then messages pumped and the rest slept in one step,
// again until the end is reached, and messages pumped once more.
void Timing_PreciseSleep(int64_t us, bool precise);
void Timing_Sleep(uint64_t us, bool precise);

// The longest single wait.
constexpr int64_t kTimingMaxSleep = 3000000;

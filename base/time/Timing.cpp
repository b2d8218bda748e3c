#include "base/time/Timing.h"

#include "base/options/Options.h"
#include "base/test/TestHooks.h"
#include "base/window/ProcessMessages.h"
#include "host/time/HostTime.h"

#include <algorithm>

namespace
{
int64_t SystemTickMilliseconds()
{
    return HostTime_Counter() / (HostTime_CounterFrequency() / 1000);
}

const TimingSource s_systemSource = {HostTime_Counter, HostTime_CounterFrequency(), SystemTickMilliseconds,
                                     HostTime_SleepMicroseconds, ProcessMessages};

const TimingSource* s_pSource = &s_systemSource;
// The counter is usable before Timing_Init; the origin is then the counter's.
int64_t s_frequency = s_systemSource.frequency;
int64_t s_origin = 0;

// Counter ticks to microseconds without overflowing for long runs.
int64_t TicksToMicroseconds(int64_t ticks, int64_t frequency)
{
    const int64_t seconds = ticks / frequency;
    const int64_t rest = ticks % frequency;
    return seconds * 1000000 + rest * 1000000 / frequency;
}
} // namespace

const TimingSource& Timing_SystemSource()
{
    return s_systemSource;
}

void TestHooks_SetTimingSource(const TimingSource* source)
{
    s_pSource = source != nullptr ? source : &s_systemSource;
    Timing_Init();
}

void Timing_Init()
{
    s_frequency = s_pSource->frequency;
    if (s_frequency > 0)
        s_origin = s_pSource->counter();
    else
        s_origin = s_pSource->tickMilliseconds() * 1000;
}

bool Timing_OnSystemClock()
{
    return s_pSource == &s_systemSource;
}

int64_t Timing_GetTime()
{
    if (s_frequency > 0)
        return TicksToMicroseconds(s_pSource->counter() - s_origin, s_frequency);
    return s_pSource->tickMilliseconds() * 1000 - s_origin;
}

int64_t Timing_GetStartReading()
{
    return s_origin;
}

void Timing_PreciseSleep(int64_t us, bool precise)
{
    if (us <= 0)
        return;
    us = std::min(us, kTimingMaxSleep);
    if (!precise)
    {
        s_pSource->sleepMicroseconds(us);
        return;
    }
    const int64_t start = Timing_GetTime();
    const int64_t end = start + us;
    // The coarse sleep may wake late; stopping one margin early keeps a late
    // wake-up from costing a frame. The margin is then slept in one step on
    // the high-resolution timer, which wakes within microseconds of its
    // deadline, with messages pumped before and after it: each wake-up costs
    // the main thread a switch and a pump, so the margin costs two, not one
    // every few hundred microseconds. A sleep that ends early goes round again.
    const int64_t coarseMs = std::max<int64_t>((us - int64_t{g_SleepMargin} * 1000) / 1000, 0);
    if (coarseMs > 0)
        s_pSource->sleepMicroseconds(coarseMs * 1000);
    for (;;)
    {
        s_pSource->pumpMessages();
        const int64_t now = Timing_GetTime();
        if (now >= end || now < start)
            break;
        s_pSource->sleepMicroseconds(end - now);
    }
}

void Timing_Sleep(uint64_t us, bool precise)
{
    Timing_PreciseSleep(static_cast<int64_t>(std::min<uint64_t>(us, INT64_MAX)), precise);
}

/*
 * Keeps two time stamps in atomics, so that the tick and the mixing pass can share them without a
 * mutex.
 */
#include "audio/mixer/Mixer_Clock.h"

#include "base/time/Timing.h"

#include <atomic>

namespace
{
std::atomic<int64_t> s_frameTime{0};
std::atomic<int64_t> s_lastMixTime{0};
} // namespace

int64_t Mixer_RunnerClock()
{
    return Timing_GetTime();
}

void Mixer_SetFrameTime(int64_t now)
{
    s_frameTime.store(now);
    int64_t never = 0;
    // Only a stored 0 is replaced: after a first tick at 5000, one at 21000 leaves this stamp
    // alone.
    s_lastMixTime.compare_exchange_strong(never, now);
}

int64_t Mixer_GetFrameTime()
{
    return s_frameTime.load();
}

int64_t Mixer_GetLastMixTime()
{
    return s_lastMixTime.load();
}

void Mixer_SetLastMixTime(int64_t time)
{
    s_lastMixTime.store(time);
}

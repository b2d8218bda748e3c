/*
 * Advances a clock in microseconds, tick by tick, by the real time elapsed or by a fixed step, and
 * derives the frame rate from the same state.
 */
#include "base/time/FrameClock.h"

#include "base/time/Timing.h"

FrameClock g_GameClock;

void FrameClock_Reset(FrameClock* clock)
{
    clock->accumulated = 0;
    clock->lastTick = clock->fixedRate > 0.0 ? Timing_GetTime() : 0;
    clock->lastDelta = 0;
    clock->paused = 0;
}

void FrameClock_SetRate(FrameClock* clock, double rate)
{
    clock->fixedRate = rate;
    FrameClock_Reset(clock);
}

// A fixed rate of 60 steps 16666 microseconds, the fraction dropped.
void FrameClock_Tick(FrameClock* clock)
{
    // A fixed rate steps by whole frames whatever the real time did.
    const int64_t next = clock->fixedRate > 0.0 ? clock->lastTick + static_cast<int64_t>(1000000.0 / clock->fixedRate)
                                                : Timing_GetTime();
    clock->lastDelta = next - clock->lastTick;
    // Moves on while paused too, so resuming does not add the paused time.
    clock->lastTick = next;
    if (!clock->paused)
        clock->accumulated += clock->lastDelta;
}

double FrameClock_GetFPS(const FrameClock* clock)
{
    if (clock->fixedRate > 0.0)
        return clock->fixedRate;
    if (clock->lastDelta > 0)
        return 1000000.0 / static_cast<double>(clock->lastDelta);
    return 30.0;
}

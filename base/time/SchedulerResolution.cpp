/*
 * Keeps one timer period in force and lowers the global sleep margin to it where the margin is
 * larger. Setting a period saves the margin, and ending it puts the saved value back.
 */
#include "base/time/SchedulerResolution.h"

#include "base/console/Console.h"
#include "base/options/Options.h"
#include "host/time/HostTime.h"

namespace {

struct SchedulerState
{
    bool inForce = false;
    int32_t period = 0;
    int32_t savedSleepMargin = 0;
};
SchedulerState s_scheduler;

} // namespace

void Scheduler_EndResolution()
{
    if (!s_scheduler.inForce)
        return;
    s_scheduler.inForce = false;
    g_pMainConsole->Output("Unsetting previous scheduler resolution of %d\n", s_scheduler.period);
    g_SleepMargin = s_scheduler.savedSleepMargin;
}

void SetSchedulerResolution(int32_t periodMs)
{
    // Ended first, so that the margin saved below is the original one and not the one a previous
    // period lowered.
    Scheduler_EndResolution();
    if (periodMs <= 0)
        return;
    const HostTimerCaps caps = HostTime_GetTimerCaps();
    if (periodMs > caps.maxPeriod)
        periodMs = caps.maxPeriod;
    if (periodMs < caps.minPeriod)
        periodMs = caps.minPeriod;
    // Monotonic sleeps already wake within the period; nothing needs asking for.
    s_scheduler.period = periodMs;
    s_scheduler.inForce = true;
    g_pMainConsole->Output("Setting scheduler resolution to %d\n", periodMs);
    s_scheduler.savedSleepMargin = g_SleepMargin;
    // With a period of 1, a margin of 10 becomes 1.
    if (g_SleepMargin > periodMs)
        g_SleepMargin = periodMs;
}

int32_t Scheduler_GetPeriod()
{
    return s_scheduler.inForce ? s_scheduler.period : -1;
}

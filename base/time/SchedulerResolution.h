// The timer resolution that frame pacing relies on. While a resolution is
// in force the sleep margin is kept at most one period.
#pragma once

#include <cstdint>

// Ends any resolution in force, then (for a period above 0) sets the period
// clamped to the timer's range.
void SetSchedulerResolution(int32_t periodMs);
// Ends the resolution in force, restoring the sleep margin saved when it was set.
void Scheduler_EndResolution();
// The period in force, or -1.
int32_t Scheduler_GetPeriod();

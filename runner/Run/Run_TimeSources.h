// The run loop's calls into the time-source tree: the frame hands it the real
// time that passed, the step ticks it.
#pragma once

#include <cstdint>

// Adds real time to the two built-in real-time roots.
void TimeSources_AdvanceRealTime(int64_t us);
// The step's time-source stage, advancing the game root by the step delta.
void TimeSources_Tick(int64_t stepDelta);

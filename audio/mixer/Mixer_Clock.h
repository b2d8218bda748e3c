// Time stamps shared by the runner's tick and the mixing pass, in
// microseconds of the runner clock.
#pragma once

#include <cstdint>

// A clock the mixing pass and the devices read; the devices use the
// runner's clock, tests pass their own.
using MixerClock = int64_t (*)();

// Microseconds of the monotonic clock; the runner stamps its ticks with
// the same clock.
int64_t Mixer_RunnerClock();

// The runner's per-frame tick: the frame time stamp that alSourcePlay gives
// a source as its play time, and the first tick also starts the last mix
// time when no block has been mixed yet.
void Mixer_SetFrameTime(int64_t now);
int64_t Mixer_GetFrameTime();

// When the last block was mixed (0: never); a source played after it
// starts that much later inside the next block.
int64_t Mixer_GetLastMixTime();
void Mixer_SetLastMixTime(int64_t time);

// The arithmetic of frame pacing: how long a frame waits, and when the
// display's vertical blank can pace it instead.
#pragma once

#include <cstdint>

// The longest frame wait.
constexpr int64_t kFrameMaxWait = 1000000;

// Microseconds left of the frame at the target rate after elapsed; never
// negative, at most one second.
int64_t FramePacing_Wait(int32_t targetRate, int64_t elapsed);

// The vertical-blank interval that paces targetRate on a display of
// refreshRate: the whole multiple within 0.1 of the ratio, below 5; 0 when
// there is none.
int32_t FramePacing_VBlankInterval(float refreshRate, int32_t targetRate);

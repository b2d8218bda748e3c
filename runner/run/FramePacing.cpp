/*
 * Turns a target frame rate into either a wait in microseconds or a count of vertical blanks, by
 * plain arithmetic with no state kept between calls.
 */
#include "runner/run/FramePacing.h"

#include <cmath>

int64_t FramePacing_Wait(int32_t targetRate, int64_t elapsed)
{
    // Single precision, as the frame has always computed it.
    float wait = 1000000.0f / static_cast<float>(targetRate) - static_cast<float>(elapsed);
    if (wait < 0.0f)
        wait = 0.0f;
    const auto whole = static_cast<int64_t>(wait);
    return whole > kFrameMaxWait ? kFrameMaxWait : whole;
}

int32_t FramePacing_VBlankInterval(float refreshRate, int32_t targetRate)
{
    if (targetRate <= 0)
        return 0;
    const float ratio = refreshRate / static_cast<float>(targetRate);
    const float below = std::floor(ratio);
    const float above = std::ceil(ratio);
    const float nearer = ratio - below > 0.5f ? above : below;
    const float distance = std::fabs(ratio - nearer);
    // 59.94 Hz at a target of 30 gives 1.998, so 2; 144 Hz at 60 gives 2.4, too far from 2, so 0.
    if (distance < 0.1f && nearer < 5.0f && nearer >= 1.0f)
        return static_cast<int32_t>(nearer);
    return 0;
}

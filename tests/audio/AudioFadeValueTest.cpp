/*
 * Feeds the fade made-up clock readings, so no test waits: durations are in milliseconds, clock
 * readings in microseconds.
 */
#include "audio/mixer/AudioFadeValue.h"

#include <gtest/gtest.h>

namespace
{
TEST(AudioFadeValueTest, GlidesLinearlyAndLandsExactlyOnTheTarget)
{
    AudioFadeValue fade(1.0f);
    fade.SetTargetAt(0.0f, 1000, 5000000);
    const struct
    {
        int64_t now;
        float value;
    } steps[] = {{5000000, 1.0f}, {5250000, 0.75f}, {5500000, 0.5f}, {5999999, 0.000001f}, {6000000, 0.0f},
                 {9000000, 0.0f}};
    for (const auto& step : steps) {
        fade.UpdateAt(step.now);
        EXPECT_NEAR(fade.Get(), step.value, 1e-6f) << step.now;
    }
    EXPECT_EQ(fade.Get(), 0.0f);
}

TEST(AudioFadeValueTest, ANewTargetStartsFromTheCurrentValue)
{
    AudioFadeValue fade(0.0f);
    fade.SetTargetAt(1.0f, 100, 0);
    fade.UpdateAt(50000);
    // At 50000 the fade stands at 0.5; half of the new 100 ms later, 0.25 remains.
    fade.SetTargetAt(0.0f, 100, 50000);
    fade.UpdateAt(100000);
    EXPECT_NEAR(fade.Get(), 0.25f, 1e-6f);
    // A zero duration takes effect at once, without an UpdateAt.
    fade.SetTargetAt(0.8f, 0, 100000);
    EXPECT_EQ(fade.Get(), 0.8f);
    fade.UpdateAt(100000);
    EXPECT_EQ(fade.Get(), 0.8f);
}
} // namespace

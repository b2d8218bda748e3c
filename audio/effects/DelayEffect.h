// An echo: each channel is written into a delay line with feedback and read
// back `time` seconds (plus one frame) later, interpolated between frames.
#pragma once

#include "audio/effects/AudioEffect.h"
#include "audio/effects/DelayLine.h"
#include "audio/effects/LinearRamp.h"

class DelayEffect : public AudioEffect
{
public:
    enum Param : size_t
    {
        kTime = 1,
        kFeedback = 2,
        kMix = 3,
    };
    static constexpr float kMaxTime = 5.0f;

    // values: bypass, time, feedback, mix; the line holds kMaxTime seconds
    // of `channels` channels at the rate.
    DelayEffect(const float* values, uint64_t sampleRate, size_t channels);

protected:
    void ApplyParam(size_t index, float value) override;
    void ProcessBlock(float* samples, size_t channels, size_t frames) override;

private:
    LinearRamp m_time;
    LinearRamp m_feedback;
    LinearRamp m_mix;
    DelayLine m_line;
};

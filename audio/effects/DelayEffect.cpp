/*
 * Runs a feedback echo in place on interleaved samples. ApplyParam starts ramps for time, feedback
 * and mix, and ProcessBlock advances all three once per frame, so the channels of a frame share
 * the same values. The ring and its write positions live in m_line and persist between blocks.
 */
#include "audio/effects/DelayEffect.h"

#include <algorithm>

namespace
{
float ClampTime(float value)
{
    return Effect_ClampFinite(value, 0.0f, DelayEffect::kMaxTime);
}

float ClampUnit(float value)
{
    return Effect_Clamp(value, 0.0f, 1.0f);
}
} // namespace

DelayEffect::DelayEffect(const float* values, uint64_t sampleRate, size_t channels)
    : m_time(ClampTime(values[kTime])),
      m_feedback(ClampUnit(values[kFeedback])),
      m_mix(ClampUnit(values[kMix])),
      m_line(sampleRate, channels, kMaxTime)
{
    SetBypass(values[0]);
}

void DelayEffect::ApplyParam(size_t index, float value)
{
    switch (index) {
    case kTime: m_time.Set(ClampTime(value)); break;
    case kFeedback: m_feedback.Set(ClampUnit(value)); break;
    case kMix: m_mix.Set(ClampUnit(value)); break;
    default: break;
    }
}

void DelayEffect::ProcessBlock(float* samples, size_t channels, size_t frames)
{
    const bool bypassed = Bypassed();
    const auto rate = static_cast<float>(m_line.SampleRate());
    const auto length = static_cast<int64_t>(m_line.Frames());
    const size_t lineChannels = m_line.Channels();
    // Channels beyond those the line was built for pass unchanged.
    const size_t processed = std::min(channels, lineChannels);
    float* line = m_line.Data();
    uint64_t* positions = m_line.Positions();
    for (size_t f = 0; f < frames; ++f) {
        const float t = m_time.Step();
        const float fb = m_feedback.Step();
        // Bypassed, the line is still written: only the wet part goes.
        const float mix = m_mix.Step();
        const float m = bypassed ? 0.0f : mix;
        // The delay in frames splits into a whole part and a remainder: 100.25 gives n = 100 and
        // blends 0.75 of that frame with 0.25 of the one before it.
        const float d = rate * t;
        const auto n = static_cast<int64_t>(d);
        const float fraction = d - static_cast<float>(n);
        float* frame = samples + f * channels;
        for (size_t j = 0; j < processed; ++j) {
            const float x = frame[j];
            // The position still names the last frame written, so n = 0 reads the previous frame.
            // Signed arithmetic lets the index fall below zero before it is wrapped.
            int64_t i1 = static_cast<int32_t>(positions[j]) - n;
            int64_t i2 = i1 - 1;
            while (i1 < 0)
                i1 += length;
            while (i2 < 0)
                i2 += length;
            const float a = line[j + static_cast<size_t>(i1) * lineChannels];
            const float b = line[j + static_cast<size_t>(i2) * lineChannels];
            const float v = a + (b - a) * fraction;
            // The position advances only after both reads; the slot it reaches then takes the
            // input plus the scaled echo, which makes the echoes repeat.
            positions[j] = (positions[j] + 1) % static_cast<uint64_t>(length);
            line[j + positions[j] * lineChannels] = fb * v + x;
            frame[j] = (1.0f - m) * x + m * v;
        }
    }
}

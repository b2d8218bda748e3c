/*
 * Filters interleaved float blocks in place with a second-order low-pass or high-pass. Parameter
 * changes are clamped and turned into coefficients at once, and ProcessBlock applies these sample
 * by sample with a separate history for each channel.
 */
#include "audio/Effects/SecondOrderFilter.h"

#include <algorithm>
#include <cmath>

float Filter_ClampCutoff(float cutoff, float sampleRate)
{
    if (cutoff < 10.0f)
        return 10.0f;
    // At 48000 Hz the upper limit is 20000; at 22050 Hz it is half the rate, 11025.
    const float limit = std::min(20000.0f, sampleRate / 2.0f);
    return limit < cutoff ? limit : cutoff;
}

SecondOrderFilter::SecondOrderFilter(Kind kind, const float* values, float sampleRate)
    : m_kind(kind), m_sampleRate(sampleRate)
{
    SetBypass(values[0]);
    SetCutoff(values[kCutoff]);
    SetQ(values[kQ]);
}

void SecondOrderFilter::ApplyParam(size_t index, float value)
{
    if (index == kCutoff)
        SetCutoff(value);
    else if (index == kQ)
        SetQ(value);
}

void SecondOrderFilter::SetCutoff(float value)
{
    m_cutoff = Filter_ClampCutoff(value, m_sampleRate);
    ComputeCoefficients();
}

void SecondOrderFilter::SetQ(float value)
{
    m_q = Effect_Clamp(value, 1.0f, 100.0f);
    ComputeCoefficients();
}

void SecondOrderFilter::ComputeCoefficients()
{
    const float w0 = m_cutoff * 6.2831855f / m_sampleRate;
    const auto c = static_cast<float>(std::cos(static_cast<double>(w0)));
    const auto s = static_cast<float>(std::sin(static_cast<double>(w0)));
    // Q is at least 1, so alpha is at most 0.5 and a0 stays between about 1 and 1.5.
    const float alpha = s / (2.0f * m_q);
    const float a0 = 1.0f + alpha;
    if (m_kind == Kind::HighPass) {
        m_b0 = (1.0f + c) * 0.5f / a0;
        m_b1 = (-1.0f - c) / a0;
    } else {
        m_b0 = (1.0f - c) * 0.5f / a0;
        m_b1 = (1.0f - c) / a0;
    }
    m_b2 = m_b0;
    m_a1 = -2.0f * c / a0;
    m_a2 = (1.0f - alpha) / a0;
}

void SecondOrderFilter::ProcessBlock(float* samples, size_t channels, size_t frames)
{
    // The history advances even while bypassed, so switching the filter back in continues from the
    // current signal. Channels past kMaxChannels pass through unchanged.
    const bool bypassed = Bypassed();
    const size_t processed = std::min(channels, kMaxChannels);
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels;
        for (size_t k = 0; k < processed; ++k) {
            const float x = frame[k];
            const float y = m_b0 * x + m_b1 * m_x1[k] + m_b2 * m_x2[k] - m_a1 * m_y1[k] - m_a2 * m_y2[k];
            m_x2[k] = m_x1[k];
            m_x1[k] = x;
            m_y2[k] = m_y1[k];
            m_y1[k] = y;
            if (!bypassed)
                frame[k] = y;
        }
    }
}

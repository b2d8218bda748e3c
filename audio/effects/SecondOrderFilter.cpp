/*
 * Filters interleaved samples in place with a second-order recursion, as a high-pass or a
 * low-pass. A change of cutoff or Q recomputes the five coefficients at once, without a ramp.
 * ProcessBlock passes them with the per-channel histories to RunChannels, which splits the
 * channels into groups for RunLanes. The histories persist between blocks, so the recursion
 * continues across block edges.
 */
#include "audio/effects/SecondOrderFilter.h"

#include <algorithm>
#include <cmath>

float Filter_ClampCutoff(float cutoff, float sampleRate)
{
    if (cutoff < 10.0f)
        return 10.0f;
    // Half the sample rate is the highest frequency a sampled signal can hold: at 32000 Hz the
    // limit is 16000, not 20000.
    const float limit = std::min(20000.0f, sampleRate / 2.0f);
    return limit < cutoff ? limit : cutoff;
}

SecondOrderFilter::SecondOrderFilter(Kind kind, const float* values, float sampleRate)
    : m_kind(kind), m_sampleRate(sampleRate)
{
    SetBypass(values[0]);
    // This already computes coefficients, but the run started by SetQ replaces them once both
    // values are in place.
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
    const float alpha = s / (2.0f * m_q);
    // Dividing by a0 leaves the current output with a weight of 1 in the recursion. For a cutoff
    // of 12000 at 48000 Hz and q = 1, c is about 0 and alpha 0.5, so a0 is 1.5 and the low-pass
    // gets b0 = 1/3 and b1 = 2/3.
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

namespace
{
struct History
{
    float* x1;
    float* x2;
    float* y1;
    float* y2;
};

// Lanes neighbouring channels through the block, frame by frame; with the
// lane count fixed the compiler runs the lanes' independent recursions
// side by side. Bypassed, only the histories follow the input.
template <size_t Lanes, bool Bypassed>
void RunLanes(float b0, float b1, float b2, float a1, float a2, History h, float* __restrict samples, size_t channels,
              size_t frames)
{
    // The history lives in locals while the block runs: the samples never
    // overlap it.
    float x1[Lanes], x2[Lanes], y1[Lanes], y2[Lanes];
    for (size_t k = 0; k < Lanes; ++k)
        x1[k] = h.x1[k], x2[k] = h.x2[k], y1[k] = h.y1[k], y2[k] = h.y2[k];
    for (size_t f = 0; f < frames; ++f, samples += channels)
        for (size_t k = 0; k < Lanes; ++k) {
            const float x = samples[k];
            const float y = b0 * x + b1 * x1[k] + b2 * x2[k] - a1 * y1[k] - a2 * y2[k];
            // The older entries shift first; storing x or y before that would lose the previous
            // sample.
            x2[k] = x1[k];
            x1[k] = x;
            y2[k] = y1[k];
            y1[k] = y;
            if constexpr (!Bypassed)
                samples[k] = y;
        }
    for (size_t k = 0; k < Lanes; ++k)
        h.x1[k] = x1[k], h.x2[k] = x2[k], h.y1[k] = y1[k], h.y2[k] = y2[k];
}

template <bool Bypassed>
void RunChannels(const float (&c)[5], History h, float* samples, size_t channels, size_t processed, size_t frames)
{
    // Five channels run as 0 and 1, 2 and 3, then 4 alone. The stride stays the full channel
    // count, so each group skips the others' samples.
    size_t k = 0;
    for (; k + 2 <= processed; k += 2)
        RunLanes<2, Bypassed>(c[0], c[1], c[2], c[3], c[4], {h.x1 + k, h.x2 + k, h.y1 + k, h.y2 + k}, samples + k,
                              channels, frames);
    if (k < processed)
        RunLanes<1, Bypassed>(c[0], c[1], c[2], c[3], c[4], {h.x1 + k, h.x2 + k, h.y1 + k, h.y2 + k}, samples + k,
                              channels, frames);
}
} // namespace

void SecondOrderFilter::ProcessBlock(float* samples, size_t channels, size_t frames)
{
    const size_t processed = std::min(channels, kMaxChannels);
    // The order has to match c[0] to c[4] as RunChannels passes them on.
    const float coefficients[5] = {m_b0, m_b1, m_b2, m_a1, m_a2};
    const History history{m_x1, m_x2, m_y1, m_y2};
    if (Bypassed())
        RunChannels<true>(coefficients, history, samples, channels, processed, frames);
    else
        RunChannels<false>(coefficients, history, samples, channels, processed, frames);
}

/*
 * Crushes interleaved samples in place, frame by frame. ApplyParam gives gain and mix a new target
 * towards which ProcessBlock glides, while factor and resolution switch at once. The held samples
 * and the hold counter carry over between blocks, so the hold pattern does not restart at a block
 * edge.
 */
#include "audio/effects/BitcrusherEffect.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// -2 pi / 720: a gain change glides over a few hundred frames.
constexpr float kSmootherK = -0.008726646f;

float ClampGain(float value)
{
    return Effect_Clamp(value, 0.0f, FLT_MAX);
}

// The lower bound of 1 matters because the factor divides the hold counter in a modulo.
int32_t ClampFactor(float value)
{
    return static_cast<int32_t>(Effect_ClampFinite(value, 1.0f, 100.0f));
}

int32_t ClampResolution(float value)
{
    return static_cast<int32_t>(Effect_ClampFinite(value, 2.0f, 16.0f));
}
} // namespace

BitcrusherEffect::BitcrusherEffect(const float* values)
    : m_gain(ClampGain(values[kGain]), kSmootherK),
      m_factor(ClampFactor(values[kFactor])),
      m_resolution(ClampResolution(values[kResolution])),
      m_mix(Effect_Clamp(values[kMix], 0.0f, 1.0f))
{
    SetBypass(values[0]);
}

void BitcrusherEffect::ApplyParam(size_t index, float value)
{
    switch (index) {
    case kGain: m_gain.target = ClampGain(value); break;
    case kFactor: m_factor = ClampFactor(value); break;
    case kResolution: m_resolution = ClampResolution(value); break;
    case kMix: m_mix.Set(Effect_Clamp(value, 0.0f, 1.0f)); break;
    default: break;
    }
}

void BitcrusherEffect::ProcessBlock(float* samples, size_t channels, size_t frames)
{
    const bool bypassed = Bypassed();
    // With 8 bits, levels is 128: positive values get 127 steps and the others 128, as in a signed
    // integer.
    const auto levels = static_cast<int32_t>(std::pow(2.0, m_resolution - 1));
    const auto positiveSteps = static_cast<float>(levels - 1);
    const auto negativeSteps = static_cast<float>(levels);
    const size_t processed = std::min(channels, kMaxChannels);
    for (size_t f = 0; f < frames; ++f) {
        const float g = m_gain.Step();
        const float m = m_mix.Step();
        float* frame = samples + f * channels;
        for (size_t c = 0; c < processed; ++c) {
            const float x = frame[c];
            // The counter moves on only after the channel loop, so the processed channels capture
            // on the same frame; from a fresh start, a factor of 4 captures on frames 0, 4 and 8.
            if (m_holdCounter == 0)
                m_held[c] = Effect_Clamp(g * x, -1.0f, 1.0f);
            if (bypassed)
                continue;
            const float q = m_held[c] > 0.0f ? positiveSteps : negativeSteps;
            m_held[c] = std::round(q * m_held[c]) / q;
            frame[c] = (1.0f - m) * x + m * m_held[c];
        }
        m_holdCounter = (m_holdCounter + 1) % static_cast<uint64_t>(m_factor);
    }
}

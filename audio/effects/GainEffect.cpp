#include "audio/effects/GainEffect.h"

#include <cfloat>

namespace
{
// -2 pi / 240: the smoother settles within a few hundred frames.
constexpr float kSmootherK = -0.02617994f;

float ClampGain(float value)
{
    return Effect_Clamp(value, 0.0f, FLT_MAX);
}
} // namespace

GainEffect::GainEffect(float gain) : m_gain(ClampGain(gain), kSmootherK) {}

float GainEffect::TargetGain() const
{
    float posted = 0.0f;
    return PostedParam(kParamGain, &posted) ? ClampGain(posted) : m_gain.target;
}

void GainEffect::ApplyParam(size_t index, float value)
{
    if (index != kParamGain)
        return;
    // A new gain applies at once: target and current together.
    m_gain.target = ClampGain(value);
    m_gain.current = m_gain.target;
}

void GainEffect::ProcessBlock(float* samples, size_t channels, size_t frames)
{
    const bool bypassed = Bypassed();
    for (size_t f = 0; f < frames; ++f) {
        const float g = m_gain.Step();
        if (bypassed)
            continue;
        float* frame = samples + f * channels;
        for (size_t c = 0; c < channels; ++c)
            frame[c] *= g;
    }
}

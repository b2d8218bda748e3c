#include "audio/Effects/GainEffect.h"

#include <algorithm>
#include <cfloat>

namespace
{
// -2 pi / 240: the smoother settles within a few hundred frames.
constexpr float kSmootherK = -0.02617994f;

float ClampGain(float value)
{
    return value < 0.0f ? 0.0f : std::min(value, FLT_MAX);
}
} // namespace

GainEffect::GainEffect(float gain) : m_gain(ClampGain(gain), kSmootherK) {}

void GainEffect::Process(float* samples, size_t channels, size_t frames)
{
    for (size_t f = 0; f < frames; ++f) {
        const float g = m_gain.Step();
        if (Bypassed())
            continue;
        float* frame = samples + f * channels;
        for (size_t c = 0; c < channels; ++c)
            frame[c] *= g;
    }
}

void GainEffect::SetParam(size_t index, float value)
{
    if (index == 0) {
        SetBypass(value);
    } else if (index == kParamGain) {
        // A new gain applies at once: target and current together.
        m_gain.target = ClampGain(value);
        m_gain.current = m_gain.target;
    }
}

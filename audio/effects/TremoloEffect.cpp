/*
 * Scales each sample by a gain that the channel's oscillator moves between 1 - intensity and 1.
 * Values are clamped as they come in, through the constructor or ApplyParam, and go to the
 * oscillators or to the intensity smoother. ProcessBlock advances the smoother and the processed
 * channels' oscillators once per frame, and leaves channels beyond kMaxChannels as they are.
 */
#include "audio/effects/TremoloEffect.h"

#include <algorithm>

namespace
{
// -2 pi / 720: an intensity change glides over a few hundred frames.
constexpr float kSmootherK = -0.008726646f;

float ClampIntensity(float value)
{
    return Effect_Clamp(value, 0.0f, 1.0f);
}
} // namespace

TremoloEffect::TremoloEffect(const float* values, uint64_t sampleRate)
    : m_intensity(ClampIntensity(values[kIntensity]), kSmootherK)
{
    SetBypass(values[0]);
    SetRate(values[kRate]);
    SetOffset(values[kOffset]);
    SetShape(values[kShape]);
    for (WavetableLFO& oscillator : m_oscillators)
        oscillator.SetSampleRate(sampleRate);
}

void TremoloEffect::ApplyParam(size_t index, float value)
{
    switch (index) {
    case kRate: SetRate(value); break;
    // Only the target moves here; ProcessBlock glides towards it, which avoids a jump in gain.
    case kIntensity: m_intensity.target = ClampIntensity(value); break;
    case kOffset: SetOffset(value); break;
    case kShape: SetShape(value); break;
    default: break;
    }
}

void TremoloEffect::SetRate(float value)
{
    const float rate = Effect_ClampFinite(value, 0.0f, WavetableLFO::kMaxRate);
    for (WavetableLFO& oscillator : m_oscillators)
        oscillator.SetRate(rate);
}

void TremoloEffect::SetOffset(float value)
{
    const float offset = Effect_ClampFinite(value, 0.0f, 1.0f);
    // Touches odd channels only, so an offset of 0.5 sets channels 0 and 1 half a period apart.
    for (size_t channel = 1; channel < kMaxChannels; channel += 2)
        m_oscillators[channel].SetPhaseOffset(offset);
}

void TremoloEffect::SetShape(float value)
{
    // The cast drops the fraction: 2.9 selects shape 2.
    const auto shape = static_cast<int32_t>(Effect_ClampFinite(value, 0.0f, WavetableLFO::kShapeCount - 1));
    for (WavetableLFO& oscillator : m_oscillators)
        oscillator.SetShape(shape);
}

void TremoloEffect::ProcessBlock(float* samples, size_t channels, size_t frames)
{
    const size_t processed = std::min(channels, kMaxChannels);
    for (size_t f = 0; f < frames; ++f) {
        const float intensity = m_intensity.Step();
        // The oscillators advance while bypassed too.
        const bool bypassed = Bypassed();
        float* frame = samples + f * channels;
        for (size_t c = 0; c < processed; ++c) {
            const float level = m_oscillators[c].Tick();
            // With intensity 0.4 and level 0.5 the gain is 0.6 + 0.2 = 0.8.
            if (!bypassed)
                frame[c] = (1.0f - intensity) * frame[c] + frame[c] * level * intensity;
        }
    }
}

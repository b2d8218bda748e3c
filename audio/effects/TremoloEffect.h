// Amplitude modulation: each channel's gain swings between 1 - intensity
// and 1 at the rate, following its own oscillator; odd channels run
// `offset` of a period ahead of even ones.
#pragma once

#include "audio/effects/AudioEffect.h"
#include "audio/effects/OnePoleSmoother.h"
#include "audio/effects/WavetableLFO.h"

class TremoloEffect : public AudioEffect
{
public:
    enum Param : size_t
    {
        kRate = 1,
        kIntensity = 2,
        kOffset = 3,
        kShape = 4,
    };

    // values: bypass, rate, intensity, offset, shape; the oscillators run at
    // the sample rate.
    TremoloEffect(const float* values, uint64_t sampleRate);

    const WavetableLFO& Oscillator(size_t channel) const { return m_oscillators[channel]; }

protected:
    void ApplyParam(size_t index, float value) override;
    void ProcessBlock(float* samples, size_t channels, size_t frames) override;

private:
    void SetRate(float value);
    void SetOffset(float value);
    void SetShape(float value);

    OnePoleSmoother m_intensity;
    WavetableLFO m_oscillators[kMaxChannels];
};

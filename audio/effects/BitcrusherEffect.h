// Sample-and-hold and bit-depth reduction: the signal is captured once every
// `factor` frames, scaled by the gain, clipped to [-1, 1], quantised to
// `resolution` bits and cross-faded with the dry input by `mix`.
#pragma once

#include "audio/effects/AudioEffect.h"
#include "audio/effects/LinearRamp.h"
#include "audio/effects/OnePoleSmoother.h"

class BitcrusherEffect : public AudioEffect
{
public:
    enum Param : size_t
    {
        kGain = 1,
        kFactor = 2,
        kResolution = 3,
        kMix = 4,
    };

    // values: bypass, gain, factor, resolution, mix.
    explicit BitcrusherEffect(const float* values);

protected:
    void ApplyParam(size_t index, float value) override;
    void ProcessBlock(float* samples, size_t channels, size_t frames) override;

private:
    OnePoleSmoother m_gain;
    int32_t m_factor = 1;
    int32_t m_resolution = 16;
    LinearRamp m_mix;
    float m_held[kMaxChannels] = {};
    uint64_t m_holdCounter = 0;
};

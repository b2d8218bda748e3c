// Multiplies every sample by a gain; also the gain stage of every bus.
#pragma once

#include "audio/Effects/AudioEffect.h"
#include "audio/Effects/OnePoleSmoother.h"

class GainEffect : public AudioEffect
{
public:
    static constexpr size_t kParamGain = 1;

    explicit GainEffect(float gain);
    void Process(float* samples, size_t channels, size_t frames) override;
    void SetParam(size_t index, float value) override;
    float TargetGain() const { return m_gain.target; }

private:
    OnePoleSmoother m_gain;
};

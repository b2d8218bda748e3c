// Multiplies every sample by a gain; also the gain stage of every bus.
#pragma once

#include "audio/effects/AudioEffect.h"
#include "audio/effects/OnePoleSmoother.h"

class GainEffect : public AudioEffect
{
public:
    static constexpr size_t kParamGain = 1;

    explicit GainEffect(float gain);
    // The gain last set (posted or taken over).
    float TargetGain() const;

protected:
    void ApplyParam(size_t index, float value) override;
    void ProcessBlock(float* samples, size_t channels, size_t frames) override;

private:
    OnePoleSmoother m_gain;
};

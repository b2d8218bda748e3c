// A comb and all-pass reverberator after the public-domain Freeverb design:
// per channel, eight damped feedback combs in parallel followed by four
// all-passes in series; odd channels use lengths 23 samples longer, so a
// stereo pair gets different tails.
#pragma once

#include "audio/effects/AudioEffect.h"
#include "audio/effects/LinearRamp.h"

class Reverb1Effect : public AudioEffect
{
public:
    enum Param : size_t
    {
        kSize = 1,
        kDamp = 2,
        kMix = 3,
    };
    static constexpr size_t kCombsPerChannel = 8;
    static constexpr size_t kAllPassesPerChannel = 4;

    struct Comb
    {
        float damp1 = 0.0f;
        float damp2 = 0.0f;
        float feedback = 0.0f;
        float store = 0.0f;
        float* buffer = nullptr;
        size_t index = 0;
        size_t length = 0;
    };

    struct AllPass
    {
        float feedback = 0.0f;
        float* buffer = nullptr;
        size_t index = 0;
        size_t length = 0;
    };

    // values: bypass, size, damp, mix.
    explicit Reverb1Effect(const float* values);
    ~Reverb1Effect() override;

    const Comb& CombAt(size_t i) const { return m_combs[i]; }

protected:
    void ApplyParam(size_t index, float value) override;
    void ProcessBlock(float* samples, size_t channels, size_t frames) override;

private:
    void SetSize(float value);
    void SetDamp(float value);

    float m_combFeedback = 0.0f;
    float m_combDamping = 0.0f;
    LinearRamp m_mix;
    Comb m_combs[kMaxChannels * kCombsPerChannel];
    AllPass m_allPasses[kMaxChannels * kAllPassesPerChannel];
    float* m_pMemory = nullptr; // every comb and all-pass buffer, zeroed
};

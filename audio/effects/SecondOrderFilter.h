// The two-pole high-pass and low-pass filters (the equaliser cookbook's
// second-order sections, normalised by a0), with per-channel history for
// up to eight channels. The history follows the input while bypassed, so
// switching the bypass off starts without a transient.
#pragma once

#include "audio/effects/AudioEffect.h"

class SecondOrderFilter : public AudioEffect
{
public:
    enum Param : size_t
    {
        kCutoff = 1,
        kQ = 2,
    };
    enum class Kind
    {
        HighPass,
        LowPass,
    };

    // values: bypass, cutoff, q.
    SecondOrderFilter(Kind kind, const float* values, float sampleRate);

    float Cutoff() const { return m_cutoff; }

protected:
    void ApplyParam(size_t index, float value) override;
    void ProcessBlock(float* samples, size_t channels, size_t frames) override;

private:
    void SetCutoff(float value);
    void SetQ(float value);
    void ComputeCoefficients();

    Kind m_kind;
    float m_sampleRate;
    float m_cutoff = 10.0f;
    float m_q = 1.0f;
    float m_b0 = 0.0f, m_b1 = 0.0f, m_b2 = 0.0f, m_a1 = 0.0f, m_a2 = 0.0f;
    float m_x1[kMaxChannels] = {};
    float m_x2[kMaxChannels] = {};
    float m_y1[kMaxChannels] = {};
    float m_y2[kMaxChannels] = {};
};

class HPF2Effect : public SecondOrderFilter
{
public:
    HPF2Effect(const float* values, float sampleRate) : SecondOrderFilter(Kind::HighPass, values, sampleRate) {}
};

class LPF2Effect : public SecondOrderFilter
{
public:
    LPF2Effect(const float* values, float sampleRate) : SecondOrderFilter(Kind::LowPass, values, sampleRate) {}
};

// The cutoff rule of both filters: below 10 Hz gives 10, otherwise at most
// the smaller of 20000 Hz and half the rate.
float Filter_ClampCutoff(float cutoff, float sampleRate);

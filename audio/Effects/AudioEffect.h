// The processing side of an audio effect: works in place on an interleaved
// float block, once per bus and mixing block.
#pragma once

#include <cstddef>

class AudioEffect
{
public:
    AudioEffect() = default;
    virtual ~AudioEffect() = default;
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    virtual void Process(float* samples, size_t channels, size_t frames) = 0;
    // Index 0 is bypass; indices beyond the effect's table are ignored.
    virtual void SetParam(size_t index, float value) = 0;
    // Any non-zero value (NaN included) bypasses the effect.
    void SetBypass(float value) { m_bypass = value != 0.0f; }
    bool Bypassed() const { return m_bypass; }

private:
    bool m_bypass = false;
};

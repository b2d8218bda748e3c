// The memory of a delay: an interleaved ring of samples per channel, with
// one write position per channel.
#pragma once

#include "audio/AudioBuffer.h"

#include <cstdint>

class DelayLine : public AudioBuffer
{
public:
    // Sized for `seconds` of delay at the rate: floor(rate x seconds + 1)
    // frames of `channels` channels, all zero.
    DelayLine(uint64_t sampleRate, size_t channels, float seconds);
    ~DelayLine();
    DelayLine(const DelayLine&) = delete;
    DelayLine& operator=(const DelayLine&) = delete;

    uint64_t SampleRate() const { return m_sampleRate; }
    uint64_t* Positions() { return m_pPositions; }

private:
    uint64_t* m_pPositions = nullptr;
    uint64_t m_sampleRate;
};

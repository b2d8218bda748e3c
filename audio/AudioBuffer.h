// An interleaved block of float samples (sample c of frame f at
// c + f x channels) that only ever grows; the bus stage reuses it block
// after block without allocating.
#pragma once

#include <cstddef>

class AudioBuffer
{
public:
    AudioBuffer() = default;
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    // Sets the shape (each argument below 2 counts as 1), reallocating only
    // when it exceeds the capacity, and zeroes the samples of the shape.
    void Resize(size_t channels, size_t frames);
    float Get(size_t channel, size_t frame) const;
    void Set(size_t channel, size_t frame, float value);
    // Frees the block; the buffer is empty afterwards.
    void Free();

    float* Data() { return m_pSamples; }
    const float* Data() const { return m_pSamples; }
    size_t Channels() const { return m_channels; }
    size_t Frames() const { return m_frames; }

private:
    float* m_pSamples = nullptr;
    size_t m_capacityChannels = 0;
    size_t m_capacityFrames = 0;
    size_t m_channels = 0;
    size_t m_frames = 0;
};

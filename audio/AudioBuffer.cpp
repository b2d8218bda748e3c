/*
 * Manages one block of samples whose shape can change between uses without a new allocation.
 * Resize has to come before samples are used; until then, and after Free, Get gives 0 and Set does
 * nothing.
 */
#include "audio/AudioBuffer.h"

#include "base/memory/MemoryManager.h"

#include <algorithm>

AudioBuffer::~AudioBuffer()
{
    Free();
}

void AudioBuffer::Resize(size_t channels, size_t frames)
{
    channels = std::max<size_t>(channels, 1);
    frames = std::max<size_t>(frames, 1);
    // Each dimension is compared on its own, so a capacity of 2 x 512 reallocates for 1 x 1024. A
    // reallocation invalidates pointers taken from Data().
    if (channels > m_capacityChannels || frames > m_capacityFrames) {
        MemoryManager::Free(m_pSamples);
        m_pSamples = static_cast<float*>(
            MemoryManager::Alloc(channels * frames * sizeof(float), __FILE__, __LINE__, false));
        m_capacityChannels = channels;
        m_capacityFrames = frames;
    }
    m_channels = channels;
    m_frames = frames;
    std::fill(m_pSamples, m_pSamples + channels * frames, 0.0f);
}

float AudioBuffer::Get(size_t channel, size_t frame) const
{
    if (channel >= m_channels || frame >= m_frames)
        return 0.0f;
    // The stride is the current channel count: with 2 channels, channel 1 of frame 3 is sample 7.
    return m_pSamples[channel + frame * m_channels];
}

void AudioBuffer::Set(size_t channel, size_t frame, float value)
{
    if (channel < m_channels && frame < m_frames)
        m_pSamples[channel + frame * m_channels] = value;
}

void AudioBuffer::Free()
{
    MemoryManager::Free(m_pSamples);
    m_pSamples = nullptr;
    m_capacityChannels = m_capacityFrames = m_channels = m_frames = 0;
}

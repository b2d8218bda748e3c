/*
 * Sizes the inherited buffer first, because Channels() then gives the number of write positions to
 * allocate; 5 seconds at 48000 Hz make 240001 frames.
 */
#include "audio/effects/DelayLine.h"

#include "base/memory/MemoryManager.h"

#include <cmath>

DelayLine::DelayLine(uint64_t sampleRate, size_t channels, float seconds) : m_sampleRate(sampleRate)
{
    const float frames = std::floor(static_cast<float>(sampleRate) * seconds + 1.0f);
    Resize(channels, static_cast<size_t>(frames));
    m_pPositions = static_cast<uint64_t*>(
        MemoryManager::Alloc(Channels() * sizeof(uint64_t), __FILE__, __LINE__, true));
}

DelayLine::~DelayLine()
{
    MemoryManager::Free(m_pPositions);
}

/*
 * Hands parameter values from one thread to another through a slot per index and a mask of the
 * slots that are new.
 */
#include "audio/effects/AudioEffect.h"

void AudioEffect::Process(float* samples, size_t channels, size_t frames)
{
    TakePostedParams();
    ProcessBlock(samples, channels, frames);
}

void AudioEffect::SetParam(size_t index, float value)
{
    if (index == 0) {
        SetBypass(value);
        return;
    }
    if (index >= kMaxParams)
        return;
    m_postedValues[index].store(value, std::memory_order_relaxed);
    // The release comes after the value is stored, so whoever sees the bit with acquire also sees
    // that value or a newer one.
    m_posted.fetch_or(1u << index, std::memory_order_release);
}

bool AudioEffect::PostedParam(size_t index, float* value) const
{
    if (index >= kMaxParams || (m_posted.load(std::memory_order_acquire) & (1u << index)) == 0)
        return false;
    *value = m_postedValues[index].load(std::memory_order_relaxed);
    return true;
}

void AudioEffect::TakePostedParams()
{
    // Taking the whole mask at once leaves values posted during the loop marked for the next
    // block.
    const uint32_t posted = m_posted.exchange(0, std::memory_order_acquire);
    if (posted == 0)
        return;
    for (size_t index = 1; index < kMaxParams; ++index)
        if ((posted & (1u << index)) != 0)
            ApplyParam(index, m_postedValues[index].load(std::memory_order_relaxed));
}

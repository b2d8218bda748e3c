// The processing side of an audio effect: works in place on an interleaved
// float block (sample c of frame f at c + f x channels), once per bus and
// mixing block, on the mixing thread.
//
// Parameters are set on the main thread while the mixing thread runs the
// effect: they are posted into atomic slots and taken over by the effect at
// the start of its next block, so only the mixing thread ever changes the
// effect's processing state.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class AudioEffect
{
public:
    static constexpr size_t kMaxParams = 5; // bypass and up to four more
    static constexpr size_t kMaxChannels = 8; // channels with their own state

    AudioEffect() = default;
    virtual ~AudioEffect() = default;
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // Takes over the parameters posted since the last block, then processes.
    void Process(float* samples, size_t channels, size_t frames);
    // Index 0 sets bypass at once; other indices are posted for the next
    // block; indices beyond the effect's table are ignored.
    void SetParam(size_t index, float value);
    // Any non-zero value (NaN included) bypasses the effect.
    void SetBypass(float value) { m_bypass.store(value != 0.0f, std::memory_order_relaxed); }
    bool Bypassed() const { return m_bypass.load(std::memory_order_relaxed); }
    // The value posted for index and not yet taken over, if any.
    bool PostedParam(size_t index, float* value) const;

protected:
    // The effect's handling of one parameter (index 1 and up), on the
    // mixing thread or, while it is built, on the thread that builds it.
    virtual void ApplyParam(size_t index, float value) = 0;
    virtual void ProcessBlock(float* samples, size_t channels, size_t frames) = 0;

private:
    void TakePostedParams();

    std::atomic<bool> m_bypass{false};
    std::atomic<uint32_t> m_posted{0}; // bit i: m_postedValues[i] is new
    std::atomic<float> m_postedValues[kMaxParams] = {};
};

// Clamping shared by every effect: below the minimum gives the minimum,
// otherwise the smaller of the value and the maximum (NaN passes).
inline float Effect_Clamp(float value, float minimum, float maximum)
{
    if (value < minimum)
        return minimum;
    return maximum < value ? maximum : value;
}

// For parameters that become counts, positions or phases: NaN gives the
// minimum instead of passing, so it can never reach an index.
inline float Effect_ClampFinite(float value, float minimum, float maximum)
{
    return value != value ? minimum : Effect_Clamp(value, minimum, maximum);
}

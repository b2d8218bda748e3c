/*
 * Adds a reverb tail to interleaved samples in place. The constructor allocates one block and
 * LayOut divides it among the filters, combs first, then all-passes; the filters only borrow their
 * slices, and the destructor frees the whole block. In ProcessBlock each channel's scaled input
 * feeds its combs side by side, and the sum of their outputs runs through the all-passes one after
 * another before it is mixed with the dry sample. Size and damp changes reach the combs at once,
 * while mix glides.
 */
#include "audio/effects/Reverb1Effect.h"

#include "base/memory/MemoryManager.h"

#include <algorithm>

namespace
{
// Lengths in samples of the even channels; odd channels add kStereoSpread.
constexpr size_t kCombLengths[Reverb1Effect::kCombsPerChannel] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr size_t kAllPassLengths[Reverb1Effect::kAllPassesPerChannel] = {556, 441, 341, 225};
constexpr size_t kStereoSpread = 23;
constexpr float kInputScale = 0.015f;
constexpr float kAllPassFeedback = 0.5f;

// For each filter, an even and an odd channel together need length + (length + kStereoSpread)
// floats, which adds up to 25450 over both tables. This has to agree with the lengths LayOut
// assigns, or the last buffers would run past the block.
constexpr size_t MemoryPerChannelPair()
{
    size_t total = 0;
    for (size_t length : kCombLengths)
        total += 2 * length + kStereoSpread;
    for (size_t length : kAllPassLengths)
        total += 2 * length + kStereoSpread;
    return total;
}
// Gives each channel's filters their lengths (odd channels' spread by
// kStereoSpread) and consecutive buffers from `next`; returns what follows.
template <typename Filter, size_t PerChannel>
float* LayOut(Filter (&filters)[Reverb1Effect::kMaxChannels * PerChannel], const size_t (&lengths)[PerChannel], float* next)
{
    for (size_t channel = 0; channel < Reverb1Effect::kMaxChannels; ++channel)
        for (size_t i = 0; i < PerChannel; ++i) {
            Filter& filter = filters[channel * PerChannel + i];
            filter.length = lengths[i] + (channel % 2) * kStereoSpread;
            filter.buffer = next;
            next += filter.length;
        }
    return next;
}
} // namespace

Reverb1Effect::Reverb1Effect(const float* values) : m_mix(Effect_Clamp(values[kMix], 0.0f, 1.0f))
{
    // Counting in pairs relies on kMaxChannels being even.
    const size_t total = MemoryPerChannelPair() * (kMaxChannels / 2);
    m_pMemory = static_cast<float*>(MemoryManager::Alloc(total * sizeof(float), __FILE__, __LINE__, true));
    float* next = LayOut(m_combs, kCombLengths, m_pMemory);
    LayOut(m_allPasses, kAllPassLengths, next);
    for (AllPass& allPass : m_allPasses)
        allPass.feedback = kAllPassFeedback;
    SetBypass(values[0]);
    SetSize(values[kSize]);
    SetDamp(values[kDamp]);
}

Reverb1Effect::~Reverb1Effect()
{
    MemoryManager::Free(m_pMemory);
}

void Reverb1Effect::ApplyParam(size_t index, float value)
{
    switch (index) {
    case kSize: SetSize(value); break;
    case kDamp: SetDamp(value); break;
    case kMix: m_mix.Set(Effect_Clamp(value, 0.0f, 1.0f)); break;
    default: break;
    }
}

void Reverb1Effect::SetSize(float value)
{
    // Size 0 to 1 maps to a feedback of 0.7 to 0.98, so 0.5 gives 0.84. Staying below 1 is what
    // lets the tail die away.
    m_combFeedback = Effect_Clamp(value, 0.0f, 1.0f) * 0.28f + 0.7f;
    for (Comb& comb : m_combs)
        comb.feedback = Effect_Clamp(m_combFeedback, 0.0f, 1.0f);
}

void Reverb1Effect::SetDamp(float value)
{
    m_combDamping = Effect_Clamp(value, 0.0f, 1.0f) * 0.4f;
    for (Comb& comb : m_combs) {
        comb.damp1 = Effect_Clamp(m_combDamping, 0.0f, 1.0f);
        // The weights add up to 1, so the low-pass in the comb's loop leaves a constant level
        // unchanged. A damp of 0.1 gives 0.04 and 0.96.
        comb.damp2 = 1.0f - comb.damp1;
    }
}

void Reverb1Effect::ProcessBlock(float* samples, size_t channels, size_t frames)
{
    const bool bypassed = Bypassed();
    const size_t processed = std::min(channels, kMaxChannels);
    for (size_t f = 0; f < frames; ++f) {
        // Bypassed, the reverb still runs so that its tail keeps building.
        const float mix = m_mix.Step();
        const float m = bypassed ? 0.0f : mix;
        float* frame = samples + f * channels;
        for (size_t c = 0; c < processed; ++c) {
            const float x = frame[c];
            const float input = x * kInputScale;
            float sum = 0.0f;
            for (Comb* comb = &m_combs[c * kCombsPerChannel], *end = comb + kCombsPerChannel; comb != end; ++comb) {
                // The oldest sample is read before its slot is overwritten, which makes the delay
                // exactly `length` samples.
                const float out = comb->buffer[comb->index];
                comb->store = out * comb->damp2 + comb->store * comb->damp1;
                comb->buffer[comb->index] = input + comb->store * comb->feedback;
                if (++comb->index == comb->length)
                    comb->index = 0;
                sum += out;
            }
            for (AllPass* pass = &m_allPasses[c * kAllPassesPerChannel], *end = pass + kAllPassesPerChannel;
                 pass != end; ++pass) {
                const float b = pass->buffer[pass->index];
                pass->buffer[pass->index] = sum + b * pass->feedback;
                if (++pass->index == pass->length)
                    pass->index = 0;
                // On the right, sum is still this stage's input, which the buffer write above also
                // needed; the result is the next stage's input.
                sum = b - sum;
            }
            frame[c] = (1.0f - m) * x + m * sum;
        }
    }
}

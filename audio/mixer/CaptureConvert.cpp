/*
 * Chooses a conversion by channel count and sample width: 16-bit mono is copied, 32-bit mono and
 * stereo are scaled, mixed down and resampled from the packet's first frame, and other layouts are
 * reported on the debug console and give 0.
 */
#include "audio/mixer/CaptureConvert.h"

#include "base/console/Console.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr uint32_t kTargetRate = 16000;
constexpr uint32_t kFractionBits = 14;

int16_t ToSample(float scaled)
{
    // std::clamp would pass a NaN on, and converting NaN to an integer is undefined.
    if (std::isnan(scaled))
        return 0;
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

// Picks input frames at the 16000 Hz rate (14-bit fixed-point step); every
// sample written counts, so consecutive packets join without a gap.
template <typename PickSample>
uint32_t Resample(uint32_t frames, uint32_t rate, int16_t* out, PickSample pick)
{
    // At 48000 Hz the step is 49152, three whole frames; at 44100 Hz it is 45158, two frames and
    // 12390/16384.
    const auto step = static_cast<uint32_t>(static_cast<float>(rate) / kTargetRate * (1u << kFractionBits));
    if (step == 0)
        return 0;
    uint32_t p = 0;
    uint32_t fraction = 0;
    uint32_t count = 0;
    while (p < frames) {
        // Exactly 2048 samples still fit; a further one gives up the packet, as with 6145 frames
        // at 48000 Hz.
        if (count == kCaptureScratchSamples)
            return 0;
        out[count++] = pick(p);
        fraction += step;
        p += fraction >> kFractionBits;
        fraction &= (1u << kFractionBits) - 1;
    }
    return count;
}
} // namespace

uint32_t Capture_ConvertPacket(const void* in, uint32_t frames, uint32_t channels, uint32_t bitsPerSample,
                               uint32_t rate, int16_t* out)
{
    if (channels == 1 && bitsPerSample == 16) {
        const uint32_t count = std::min(frames, kCaptureScratchSamples);
        std::memcpy(out, in, count * sizeof(int16_t));
        return count;
    }
    const auto* samples = static_cast<const float*>(in);
    if (channels == 1 && bitsPerSample == 32)
        return Resample(frames, rate, out, [samples](uint32_t p) { return ToSample(samples[p] * 32767.0f); });
    if (channels == 2 && bitsPerSample == 32)
        return Resample(frames, rate, out, [samples](uint32_t p) {
            return ToSample((samples[2 * p] * 32767.0f + samples[2 * p + 1] * 32767.0f) * 0.5f);
        });
    g_pDebugConsole->Output("Unhandled input format : %d channels, %d bits per sample\n", static_cast<int>(channels),
                            static_cast<int>(bitsPerSample));
    return 0;
}

/*
 * Resamples a source's queued data to the device rate and adds float frames to an output block.
 * Mixer_GetKernel picks the Mixer_Kernel instance for a sample layout; the kernel walks the buffer
 * chain with a fixed-point Cursor and writes interpolated, interleaved floats. Mixer_Accumulate
 * adds frames of that layout to the output, with a gain for each output channel that can ramp at
 * the start. A kernel only reads the source and its buffers, so it does not move the stored read
 * position.
 */
#include "audio/mixer/Mixer_Kernels.h"

#include "audio/mixer/ALCdevice.h"
#include "audio/mixer/ALmixer_buffer.h"
#include "audio/mixer/ALmixer_source.h"
#include "audio/mixer/Mixer_Panning.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Gains whose per-frame change is at most this do not ramp.
constexpr float kRampEpsilon = 1.1920929e-7f;
// Constant gains at most this are not mixed.
constexpr float kSilentGain = 0.001f;
constexpr float kStereoToCentre = 0.707f;

float ToFloat(uint8_t sample)
{
    // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about 0.992.
    return (static_cast<float>(sample) - 128.0f) / 128.0f;
}

float ToFloat(int16_t sample)
{
    return static_cast<float>(sample) / 32768.0f;
}

float ToFloat(float sample)
{
    return sample;
}

template <typename Sample>
Sample ReadSample(const ALmixer_buffer* buffer, uint32_t frame, uint32_t channel, uint32_t channels)
{
    Sample sample;
    // The data is a byte pointer that need not be aligned for Sample, hence the copy. Frame 3,
    // channel 1 of 16-bit stereo lies at byte (3 x 2 + 1) x 2 = 14.
    std::memcpy(&sample, buffer->data + (static_cast<size_t>(frame) * channels + channel) * sizeof(Sample),
                sizeof(Sample));
    return sample;
}

// A read position in a source's buffer chain, private to one kernel call.
struct Cursor
{
    const ALmixer_buffer* buffer;
    uint32_t position;
    uint32_t fraction;
};

// Follows the queue while the position lies past the buffer's end; false
// when the data ends (or the next buffer holds another format, which the
// next block's kernel plays).
bool SettleInBuffer(Cursor& cursor)
{
    // One step may pass over several short buffers, so this repeats. Position 1050 in a 1000-frame
    // buffer becomes 50 in the next.
    while (cursor.position >= cursor.buffer->length) {
        const ALmixer_buffer* next = cursor.buffer->queueNext;
        if (next == nullptr || next->format != cursor.buffer->format)
            return false;
        cursor.position -= cursor.buffer->length;
        cursor.buffer = next;
    }
    return true;
}

// Moves the cursor one output frame on; false when the data ended.
bool Mixer_StepFrame(Cursor& cursor, uint32_t step, bool looping)
{
    const uint32_t before = cursor.position;
    cursor.fraction += step;
    cursor.position += cursor.fraction >> kMixerFractionBits;
    cursor.fraction &= kMixerFractionOne - 1;
    const ALmixer_buffer* buffer = cursor.buffer;
    // Wraps only when this step crosses the loop end, so a position already beyond it plays on
    // through the buffer. The remainder handles steps longer than the loop: with a loop from 100
    // to 200, position 350 becomes 100 + 150 % 100 = 150. An empty loop fails the last test, which
    // keeps the divisor from being 0.
    if (looping && before < buffer->loopEnd && cursor.position >= buffer->loopEnd &&
        buffer->loopEnd > buffer->loopStart) {
        cursor.position = buffer->loopStart + (cursor.position - buffer->loopEnd) % (buffer->loopEnd - buffer->loopStart);
        return true;
    }
    return SettleInBuffer(cursor);
}

// The frame that the read frame is interpolated towards.
Cursor Partner(const Cursor& cursor, bool looping)
{
    const ALmixer_buffer* buffer = cursor.buffer;
    const uint32_t next = cursor.position + 1;
    // The last frame of a loop is interpolated towards the loop's first frame, which keeps the
    // seam smooth.
    if (looping && next >= buffer->loopEnd && cursor.position < buffer->loopEnd)
        return {buffer, buffer->loopStart + (next - buffer->loopEnd), 0};
    if (next < buffer->length)
        return {buffer, next, 0};
    const ALmixer_buffer* following = buffer->queueNext;
    if (following != nullptr && following->format == buffer->format && next - buffer->length < following->length)
        return {following, next - buffer->length, 0};
    // With nothing of the same format to follow, the frame is paired with itself and its value is
    // held.
    return cursor;
}

template <typename Sample, uint32_t Channels>
uint32_t Mixer_Kernel(float* out, uint32_t wanted, const ALmixer_buffer* buffer, const ALmixer_source* source,
                      const ALCdevice_struct* device)
{
    const uint32_t step = Mixer_Step(source->kernelPitchFactor, source->pitch, buffer->frequency, device->frequency);
    const bool looping = source->looping != 0;
    Cursor cursor{buffer, source->readPosition, source->fraction & (kMixerFractionOne - 1)};
    if (!SettleInBuffer(cursor))
        return 0;
    for (uint32_t i = 0; i < wanted; ++i) {
        const Cursor partner = Partner(cursor, looping);
        const float w = static_cast<float>(cursor.fraction) / static_cast<float>(kMixerFractionOne);
        float* frame = out + static_cast<size_t>(i) * Channels;
        for (uint32_t c = 0; c < Channels; ++c) {
            const float a = ToFloat(ReadSample<Sample>(cursor.buffer, cursor.position, c, Channels));
            const float b = ToFloat(ReadSample<Sample>(partner.buffer, partner.position, c, Channels));
            frame[c] = (1.0f - w) * a + w * b;
        }
        if (!Mixer_StepFrame(cursor, step, looping))
            return i;
    }
    return wanted;
}

bool IsLeftSpeaker(int32_t speaker)
{
    return speaker == kSpeakerFrontLeft || speaker == kSpeakerBackLeft;
}

bool IsRightSpeaker(int32_t speaker)
{
    return speaker == kSpeakerFrontRight || speaker == kSpeakerBackRight;
}

float StereoCoefficient(uint32_t outputChannels, uint32_t j, int32_t speaker)
{
    const bool ownSide = j == 0 ? IsLeftSpeaker(speaker) : IsRightSpeaker(speaker);
    // With 6 outputs, the left source channel reaches the front left and back left speakers at 1,
    // the front centre at 0.707 and the others at 0.
    switch (outputChannels) {
    case 1: return kStereoToCentre;
    case 2: return speaker == static_cast<int32_t>(j) ? 1.0f : 0.0f;
    case 4: return ownSide ? 1.0f : 0.0f;
    case 6:
        if (ownSide)
            return 1.0f;
        return speaker == kSpeakerFrontCentre ? kStereoToCentre : 0.0f;
    case 7:
        if (ownSide)
            return 1.0f;
        return speaker == kSpeakerFrontCentre || speaker == kSpeakerBackCentre ? kStereoToCentre : 0.0f;
    case 8:
        if (ownSide)
            return 1.0f;
        if (speaker == kSpeakerFrontCentre)
            return kStereoToCentre;
        if ((j == 0 && speaker == kSpeakerSideLeft) || (j == 1 && speaker == kSpeakerSideRight))
            return 0.5f;
        return 0.0f;
    default: return 0.0f;
    }
}
} // namespace

MixerKernel Mixer_GetKernel(uint32_t channels, uint32_t bytesPerSample)
{
    static constexpr MixerKernel kKernels[15] = {
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        Mixer_Kernel<uint8_t, 1>, Mixer_Kernel<int16_t, 1>, nullptr, Mixer_Kernel<float, 1>, nullptr,
        Mixer_Kernel<uint8_t, 2>, Mixer_Kernel<int16_t, 2>, nullptr, Mixer_Kernel<float, 2>,
    };
    // The table index is channels x 5 + bytesPerSample, so 16-bit stereo is 2 x 5 + 2 = 12. These
    // limits keep it within the 15 entries and stop an 8-byte sample from landing in another
    // channel count's row.
    if (channels > 2 || bytesPerSample > 4)
        return nullptr;
    return kKernels[channels * 5 + bytesPerSample];
}

uint32_t Mixer_Step(float pitchFactor, float pitch, uint32_t bufferFrequency, uint32_t deviceFrequency)
{
    // A 22050 Hz buffer on a 44100 Hz device, with both factors 1, gives half of
    // kMixerFractionOne.
    const float step = pitchFactor * pitch * static_cast<float>(bufferFrequency) /
                       static_cast<float>(deviceFrequency) * static_cast<float>(kMixerFractionOne);
    // The negated test also catches NaN. With a step of 0 the cursor stays on its frame.
    if (!(step > 0.0f))
        return 0;
    // The cap keeps the conversion in range, even for infinity, and leaves room for
    // Mixer_StepFrame to add the fraction without 32-bit overflow.
    return step >= 2147483647.0f ? 2147483647u : static_cast<uint32_t>(step);
}

float Mixer_StereoCoefficient(const ALCdevice_struct* device, uint32_t sourceChannels, uint32_t outputChannels,
                              uint32_t j, uint32_t k)
{
    // A mono source has the same coefficient for each output; its placement comes from the gains
    // alone.
    if (sourceChannels == 1)
        return 1.0f;
    if (sourceChannels != 2 || k >= static_cast<uint32_t>(kMixerSpeakerCount))
        return 0.0f;
    return StereoCoefficient(outputChannels, j, device->speakers[k]);
}

void Mixer_Accumulate(const ALCdevice_struct* device, uint32_t sourceChannels, const float* src,
                      uint32_t outputChannels, float* out, float* startGains, const float* targetGains,
                      uint32_t rampLength, uint32_t startFrame, uint32_t frames)
{
    // A rampLength of 0 makes the step 0, so the start gains hold for the whole call.
    const float inverse = rampLength >= 1 ? 1.0f / static_cast<float>(rampLength) : 0.0f;
    for (uint32_t j = 0; j < sourceChannels; ++j) {
        for (uint32_t k = 0; k < outputChannels; ++k) {
            const float coefficient = Mixer_StereoCoefficient(device, sourceChannels, outputChannels, j, k);
            float g = coefficient * startGains[k];
            const float step = (coefficient * targetGains[k] - g) * inverse;
            // Frames are interleaved: startFrame 10 with 2 outputs and k = 1 begins at index 21.
            float* o = out + static_cast<size_t>(startFrame) * outputChannels + k;
            const float* s = src + j;
            uint32_t ramped = 0;
            if (std::fabs(step) > kRampEpsilon) {
                ramped = std::min(frames, rampLength);
                for (uint32_t f = 0; f < ramped; ++f) {
                    o[static_cast<size_t>(f) * outputChannels] += g * s[static_cast<size_t>(f) * sourceChannels];
                    g += step;
                }
                if (ramped == rampLength)
                    g = targetGains[k];
                startGains[k] = g;
            }
            if (std::fabs(g) > kSilentGain) {
                for (uint32_t f = ramped; f < frames; ++f)
                    o[static_cast<size_t>(f) * outputChannels] += g * s[static_cast<size_t>(f) * sourceChannels];
            }
        }
    }
}

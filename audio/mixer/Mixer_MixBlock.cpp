/*
 * Mixes one block for a device and then, in a second call, moves its sources along. Mixer_MixBlock
 * holds the bus and context locks while each mixable source is resampled into a shared scratch
 * buffer and added to its bus; the buses are then mixed into that same scratch buffer and
 * converted for output. Mixing leaves the read positions alone and notes on each source how many
 * frames and which pitch factor it used. Mixer_AdvanceSources works from those notes, so it has to
 * run after the mix and with the same frame count.
 */
#include "audio/mixer/Mixer_MixBlock.h"

#include "audio/AudioBus.h"
#include "audio/AudioBusManager.h"
#include "audio/mixer/ALCdevice.h"
#include "audio/mixer/ALCmixer_context.h"
#include "audio/mixer/ALmixer_buffer.h"
#include "audio/mixer/ALmixer_source.h"
#include "audio/mixer/EndOfPlaybackManager.h"
#include "audio/mixer/Mixer_Format.h"
#include "audio/mixer/Mixer_Kernels.h"
#include "audio/mixer/Mixer_SourceParams.h"
#include "base/console/Console.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr int64_t kMicrosecondsPerSecond = 1000000;

// Mixer_MixBlock asks this twice, once to size the buffers and once to mix. Both passes must pick
// the same sources, or one could have more channels than PrepareBuffers was told.
bool IsMixable(const ALmixer_source* source, const ALCdevice_struct* device)
{
    return source->state == AL_PLAYING && source->currentBuffer != nullptr &&
           (source->listenerMask & device->listenerMask) != 0;
}

// The bus buffer a source mixes into; a bus the registry did not prepare
// for this block falls back to the main bus.
float* Destination(ALmixer_source* source, AudioBusManager* buses, uint32_t channels, uint32_t frames)
{
    // The main bus is stored on the source, so later blocks find it there.
    if (source->bus == nullptr)
        source->bus = buses->MainBus();
    AudioBuffer* buffer = buses->GetBusBuffer(source->bus);
    if (buffer->Channels() != channels || buffer->Frames() < frames)
        buffer = buses->GetBusBuffer(buses->MainBus());
    return buffer->Data();
}

// A source played after the last block starts that much later inside this
// one (counted in frames of its buffer's rate). Returns the frames skipped.
uint32_t DelayedStart(ALmixer_source* source, uint32_t frames)
{
    source->framesThisBlock = 0;
    const int64_t lastMix = Mixer_GetLastMixTime();
    // A source past frame 0 is already under way, and without an earlier stamp there is nothing to
    // measure a delay from.
    if (source->readPosition != 0 || lastMix <= 0)
        return 0;
    // Both times are in microseconds. At 48000 Hz a source played 5000 after the last mix gives
    // 5000 * 48000 / 1000000 = 240; in a block of 512 frames, MixSource then writes from frame 240
    // and framesThisBlock becomes 272.
    const int64_t delay =
        (source->playTime - lastMix) * static_cast<int64_t>(source->currentBuffer->frequency) / kMicrosecondsPerSecond;
    // A delay as long as the block or longer is dropped, and the source starts at the block's
    // first frame.
    if (delay <= 0 || delay >= static_cast<int64_t>(frames))
        return 0;
    source->framesThisBlock = static_cast<int32_t>(frames - delay);
    return static_cast<uint32_t>(delay);
}

void MixSource(ALmixer_source* source, const ALCmixer_context* context, ALCdevice_struct* device,
               AudioBusManager* buses, uint32_t deviceChannels, uint32_t frames)
{
    const ALmixer_buffer* buffer = source->currentBuffer;
    float* destination = Destination(source, buses, deviceChannels, frames);
    const uint32_t skipped = DelayedStart(source, frames);
    destination += static_cast<size_t>(skipped) * deviceChannels;
    const uint32_t toMix = frames - skipped;

    uint32_t rampLength = toMix;
    // The first block has no earlier gains to ramp from, so the starting gains are computed from
    // the same state as the target and the ramp length is 0.
    if (source->justStarted) {
        source->gainAtLastMix = source->gain;
        MixerSourceParams start;
        Mixer_CalcSourceParams(source, context, device, source->gain, &start);
        std::copy(start.gains, start.gains + kMixerMaxChannels, source->currentGains);
        source->currentPitchFactor = start.pitchFactor;
        source->justStarted = 0;
        rampLength = 0;
    }
    MixerSourceParams target;
    Mixer_CalcSourceParams(source, context, device, source->gain, &target);
    // Set even without a kernel, so that the advance pass moves such a
    // source on at its pitch and it ends on time.
    source->kernelPitchFactor = target.pitchFactor;

    const uint32_t channels = Mixer_ChannelCount(buffer->format);
    const uint32_t bytes = Mixer_BytesPerSample(buffer->format);
    const MixerKernel kernel = Mixer_GetKernel(channels, bytes);
    if (kernel == nullptr) {
        g_pDebugConsole->Output("no mixing function for %d source channels %d source bytes\n",
                                static_cast<int>(channels), static_cast<int>(bytes));
        return;
    }
    // The scratch buffer is shared, so one source's frames must be accumulated before the next
    // source's kernel runs.
    float* scratch = buses->GetScratchBuffer()->Data();
    const uint32_t produced = kernel(scratch, toMix, buffer, source, device);
    Mixer_Accumulate(device, channels, scratch, deviceChannels, destination, source->currentGains, target.gains,
                     rampLength, 0, std::min(produced, toMix));
    // The next block ramps from these gains. Storing the target itself keeps a block cut short by
    // the end of its data from carrying a half-finished ramp along.
    std::copy(target.gains, target.gains + kMixerMaxChannels, source->currentGains);
    source->currentPitchFactor = target.pitchFactor;
    source->gainAtLastMix = source->gain;
}

int16_t ToInt16(float sample)
{
    const float scaled = sample * 32768.0f;
    // std::clamp passes NaN through, and converting NaN to an integer is undefined. Among ordinary
    // samples 0.5 becomes 16384, while 1.0 scales to 32768 and is held at 32767.
    if (std::isnan(scaled))
        return 0;
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

void ConvertOutput(const float* mix, void* out, uint32_t format, size_t count)
{
    switch (Mixer_BytesPerSample(format)) {
    case 2: {
        auto* samples = static_cast<int16_t*>(out);
        for (size_t i = 0; i < count; ++i)
            samples[i] = ToInt16(mix[i]);
        break;
    }
    case 4: std::memcpy(out, mix, count * sizeof(float)); break;
    default: break;
    }
}

// Moves a source on by n frames; true when it ran out of data.
bool AdvanceSource(ALmixer_source* source, const ALCdevice_struct* device, uint32_t frames)
{
    // A delayed start used up only the frames after its delay.
    const uint32_t n = source->framesThisBlock > 0 ? static_cast<uint32_t>(source->framesThisBlock) : frames;
    ALmixer_buffer* buffer = source->currentBuffer;
    const uint64_t step = Mixer_Step(source->kernelPitchFactor, source->pitch, buffer->frequency, device->frequency);
    // With 512 frames, a step of 24576 (1.5 frames) and a fraction of 8192 (half a frame) this is
    // 12591104: 768 whole frames, with 8192 kept as the new fraction.
    const uint64_t accumulated = n * step + source->fraction;
    const uint64_t advance = accumulated >> kMixerFractionBits;
    source->fraction = static_cast<uint32_t>(accumulated & (kMixerFractionOne - 1));
    const uint64_t before = source->readPosition;
    uint64_t position = before + advance;
    bool mayLoop = true; // loop points apply to the buffer the block started in
    for (;;) {
        // Only a position that crosses the loop end in this block wraps; a source already past it
        // plays on to the end of the buffer. With a loop from 100 to 1000, position 1050 becomes
        // 150, and the modulo covers an advance longer than the loop: 2850 lands on 150 too. An
        // empty loop is excluded, as it would make the modulo divide by zero.
        if (source->looping && mayLoop && position >= buffer->loopEnd && before < buffer->loopEnd &&
            buffer->loopEnd > buffer->loopStart) {
            position = buffer->loopStart + (position - buffer->loopEnd) % (buffer->loopEnd - buffer->loopStart);
            continue;
        }
        if (position < buffer->length)
            break;
        // The overshoot carries into the next queued buffer: position 1050 in a buffer of 1000
        // frames continues at 50. When the queue ends, currentBuffer is left null and the source
        // stops, with its last buffer counted as processed.
        if (source->queueHead != nullptr) {
            position -= buffer->length;
            buffer = buffer->queueNext;
            source->currentBuffer = buffer;
            source->buffersProcessed += 1;
            mayLoop = false;
            if (buffer != nullptr)
                continue;
        }
        source->state = AL_STOPPED;
        source->readPosition = 0;
        return true;
    }
    source->readPosition = static_cast<uint32_t>(position);
    return false;
}
} // namespace

bool Mixer_MixBlock(ALCdevice_struct* device, void* out, uint32_t frames, MixerClock clock)
{
    ALCmixer_context* context = alcGetCurrentContext();
    AudioBusManager* buses = g_pAudioBusManager;
    const uint32_t deviceChannels = Mixer_ChannelCount(device->format);
    // Checked before either lock is taken, so this return has nothing to release.
    if (context == nullptr || buses == nullptr || buses->MainBus() == nullptr || deviceChannels == 0)
        return false;
    AudioBusManager::Lock();
    context->lock.Lock();

    uint32_t sourceChannels = 1;
    for (ALmixer_source* source = context->activeHead; source != nullptr; source = source->next)
        if (IsMixable(source, device))
            sourceChannels = std::max(sourceChannels, Mixer_ChannelCount(source->currentBuffer->format));
    buses->PrepareBuffers(sourceChannels, deviceChannels, frames);
    for (ALmixer_source* source = context->activeHead; source != nullptr; source = source->next)
        if (IsMixable(source, device))
            MixSource(source, context, device, buses, deviceChannels, frames);

    // The sources are done with the scratch buffer by now, so it can take the final mix.
    AudioBuffer* final = buses->GetScratchBuffer();
    final->Resize(deviceChannels, frames);
    buses->MixBuses(final->Data(), deviceChannels, frames);
    ConvertOutput(final->Data(), out, device->format, static_cast<size_t>(frames) * deviceChannels);

    // DelayedStart measures play times against this stamp in the next block.
    Mixer_SetLastMixTime(clock());
    AudioBusManager::Unlock();
    context->lock.Unlock();
    return true;
}

void Mixer_AdvanceSources(ALCdevice_struct* device, uint32_t frames)
{
    ALCmixer_context* context = alcGetCurrentContext();
    if (context == nullptr)
        return;
    std::vector<uint32_t> ended;
    context->lock.Lock();
    for (ALmixer_source* source = context->activeHead; source != nullptr; source = source->next) {
        // The listener mask is not tested here, so a source this device does not hear still moves
        // on in time.
        if (source->state == AL_PLAYING && source->currentBuffer != nullptr &&
            AdvanceSource(source, device, frames))
            ended.push_back(source->id);
    }
    context->lock.Unlock();
    // Reported after the context lock is released, so the manager is not called with it held.
    if (!ended.empty())
        g_EndOfPlaybackManager.QueueEnded(ended.data(), ended.size());
}

/*
 * Plays mixed sound through a host pull stream, whose callback mixes straight into the stream's
 * own memory. Opening settles the frequency, format and channel count that mixing relies on, so it
 * comes first. Starting the stream and enabling mixing are separate gates: until an atomic flag is
 * set, each block is zeros. A stop request is one-way, as nothing here clears it.
 */
#include "audio/mixer/ALCdevice_sdl.h"

#include "audio/mixer/ALCmixer_context.h"
#include "audio/mixer/Mixer_Format.h"
#include "audio/mixer/Mixer_MixBlock.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kWantedFrequency = 48000;
constexpr uint32_t kWantedChannels = 2;
// About one 10 ms device period at 48 kHz.
constexpr uint32_t kBlockFrames = 512;

struct MixFormatRow
{
    uint32_t channels;
    uint32_t asFloat;
    uint32_t as16;
    uint32_t as8;
};

constexpr MixFormatRow kMixFormats[] = {
    {2, AL_FORMAT_STEREO_FLOAT32, AL_FORMAT_STEREO16, AL_FORMAT_STEREO8},
    {4, AL_FORMAT_QUAD32, AL_FORMAT_QUAD16, AL_FORMAT_QUAD8},
    {6, AL_FORMAT_51CHN32, AL_FORMAT_51CHN16, AL_FORMAT_51CHN8},
    {7, AL_FORMAT_61CHN32, AL_FORMAT_61CHN16, AL_FORMAT_61CHN8},
    {8, AL_FORMAT_71CHN32, AL_FORMAT_71CHN16, AL_FORMAT_71CHN8},
};
// Starting row of the search, so an unlisted count such as 3 keeps the mono formats.
constexpr MixFormatRow kOtherChannelCounts = {0, AL_FORMAT_MONO_FLOAT32, AL_FORMAT_MONO16, AL_FORMAT_MONO8};
} // namespace

uint32_t Mixer_FormatFromMixFormat(bool isFloat, uint32_t bitsPerSample, uint32_t channels)
{
    MixFormatRow row = kOtherChannelCounts;
    for (const MixFormatRow& candidate : kMixFormats)
        if (candidate.channels == channels)
            row = candidate;
    if (isFloat)
        return row.asFloat;
    if (bitsPerSample == 16)
        return row.as16;
    if (bitsPerSample == 8)
        return row.as8;
    return AL_FORMAT_STEREO_FLOAT32;
}

ALCdevice_wasapi::~ALCdevice_wasapi()
{
    // Closed while every member still exists: the atomic flags are destroyed before m_output, and
    // a block in progress reads both.
    m_output.Close();
}

void ALCdevice_wasapi::Open(const char*)
{
    if (!m_output.Open(kWantedFrequency, kWantedChannels, kBlockFrames, FillBlock, this)) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    const HostAudioFormat& mix = m_output.Format();
    const uint32_t deviceFormat = Mixer_FormatFromMixFormat(mix.isFloat, mix.bitsPerSample, mix.channels);
    // The mixer writes whole frames of the device format into the stream's
    // blocks; a stream whose frames have another size cannot be fed.
    const uint32_t frameBytes = Mixer_BytesPerSample(deviceFormat) * Mixer_ChannelCount(deviceFormat);
    if (frameBytes != mix.FrameBytes() || Mixer_BytesPerSample(deviceFormat) == 1) {
        m_output.Close();
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    // Taken from the stream as opened, which may differ from what was asked for, and only after
    // the checks passed.
    frequency = mix.frequency;
    format = deviceFormat;
    panningChannelCount = static_cast<int32_t>(mix.channels);
}

void ALCdevice_wasapi::Stop()
{
    m_output.Stop();
}

void ALCdevice_wasapi::Start()
{
    m_output.Start();
}

void ALCdevice_wasapi::StartThread()
{
    if (m_output.IsOpen())
        m_mixing.store(true);
}

void ALCdevice_wasapi::RequestThreadStop()
{
    m_stopRequested.store(true);
}

void ALCdevice_wasapi::FillBlock(void* user, uint8_t* stream, int bytes)
{
    auto* device = static_cast<ALCdevice_wasapi*>(user);
    const uint32_t frameBytes = device->m_output.Format().FrameBytes();
    const uint32_t frames = frameBytes != 0 && bytes > 0 ? static_cast<uint32_t>(bytes) / frameBytes : 0;
    // Read once, so mixing and advancing agree for the whole block even if a flag changes
    // meanwhile.
    const bool mixing = device->m_mixing.load() && !device->m_stopRequested.load();
    if (!mixing || frames == 0 || !Mixer_MixBlock(device, stream, frames, device->clock))
        std::memset(stream, 0, static_cast<size_t>(std::max(bytes, 0)));
    // Runs even when Mixer_MixBlock returned false, so sources keep moving through a zeroed block.
    if (mixing && frames > 0)
        Mixer_AdvanceSources(device, frames);
}

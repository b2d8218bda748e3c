// The device family of the mixer layer: a base record with the output
// format and the panning table, and virtual operations that each device
// (null output, system output, capture) fills in. The base does nothing.
#pragma once

#include "audio/mixer/ALEnums.h"
#include "audio/mixer/Mixer_Clock.h"

#include <cstdint>

constexpr int kMixerSpeakerCount = 9;
constexpr int kMixerPanningEntries = 512;

class ALCdevice_struct
{
public:
    ALCdevice_struct() = default;
    virtual ~ALCdevice_struct() = default;
    ALCdevice_struct(const ALCdevice_struct&) = delete;
    ALCdevice_struct& operator=(const ALCdevice_struct&) = delete;

    // Gives each output channel its speaker for the quad and surround
    // formats; mono and stereo keep the panning layout's order.
    virtual void SetOutputOrder();
    virtual void Open(const char* name);
    virtual void Stop();
    virtual void Start();
    virtual void StartThread();
    virtual void RequestThreadStop();
    virtual void CaptureOpen(uint32_t rate, uint32_t bufferSamples);
    virtual void CaptureClose();
    virtual void CaptureStart();
    virtual void CaptureStop();
    virtual uint32_t CaptureRead(void* destination, uint32_t samples);
    virtual uint32_t CaptureAvailable();

    uint32_t format = AL_FORMAT_STEREO16;
    uint32_t frequency = 48000;
    uint32_t updateSize = 1600; // frames per block of the null device
    uint32_t listenerMask = 1;
    int32_t panningChannelCount = 2;
    int32_t speakers[kMixerSpeakerCount] = {}; // speaker of each output channel
    float panningTable[kMixerPanningEntries][kMixerSpeakerCount] = {};
    // The clock the device paces itself by and hands to the mixing pass.
    MixerClock clock = Mixer_RunnerClock;
};

// The sample format a host audio stream runs at.
#pragma once

#include <cstdint>

struct HostAudioFormat
{
    uint32_t frequency = 0;
    uint32_t channels = 0;
    uint32_t bitsPerSample = 0;
    bool isFloat = false;

    uint32_t FrameBytes() const { return channels * bitsPerSample / 8; }
};

// Brings up the host audio system for one user (counted); false with the
// reason in HostAudio_LastError when no audio driver works.
bool HostAudio_Acquire();
void HostAudio_Release();
const char* HostAudio_LastError();
// Name of the audio driver in use ("pulseaudio", "alsa", "dummy"...); empty
// while the audio system is down.
const char* HostAudio_DriverName();

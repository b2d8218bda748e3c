// Recording devices: their names, and a polled stream of 32-bit float
// mono samples at a chosen rate from one of them.
#pragma once

#include "host/audio/HostAudioStream.h"

#include <cstdint>

// Calls visit(user, name) for every recording device; false when the audio
// system is missing.
bool HostAudioCapture_ListDevices(void (*visit)(void* user, const char* name), void* user);

class HostAudioCapture : public HostAudioStream
{
public:
    // Opens the named device delivering float mono at exactly frequency.
    bool Open(const char* name, uint32_t frequency);
    // Whole frames waiting to be read.
    uint32_t FramesAvailable() const;
    // Copies up to maxFrames frames; returns the frames read.
    uint32_t Read(float* destination, uint32_t maxFrames);
};

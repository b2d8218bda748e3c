// The system's default playback device as a pull stream: the stream's own
// thread calls the callback for every block it wants filled.
#pragma once

#include "host/audio/HostAudioStream.h"

class HostAudioOutput : public HostAudioStream
{
public:
    // Opens 32-bit float output with the given channels; the rate may
    // differ from the one asked for (Format() tells).
    bool Open(uint32_t frequency, uint32_t channels, uint32_t blockFrames, Callback callback, void* user)
    {
        return OpenDevice(nullptr, false, frequency, channels, blockFrames, true, callback, user);
    }
};

// One open audio device of the host audio system, carrying 32-bit float
// samples; paused until Start. The base of the playback and recording
// streams.
#pragma once

#include "host/audio/HostAudioFormat.h"

#include <cstdint>

class HostAudioStream
{
public:
    // Pull callback of a playback stream (its own thread calls it).
    using Callback = void (*)(void* user, uint8_t* stream, int bytes);

    HostAudioStream() = default;
    ~HostAudioStream();
    HostAudioStream(const HostAudioStream&) = delete;
    HostAudioStream& operator=(const HostAudioStream&) = delete;

    void Start();
    void Stop();
    // Closes the device; a playback stream returns after its callback ended.
    void Close();
    bool IsOpen() const { return m_device != 0; }
    const HostAudioFormat& Format() const { return m_format; }

protected:
    // name null: the default device. mayChangeRate: the device may run at
    // another rate (Format() tells); other formats are converted.
    bool OpenDevice(const char* name, bool capture, uint32_t frequency, uint32_t channels, uint32_t blockFrames,
                    bool mayChangeRate, Callback callback, void* user);
    uint32_t Device() const { return m_device; }

private:
    uint32_t m_device = 0;
    bool m_acquired = false;
    HostAudioFormat m_format;
};

// The recording device: a thread polls the recording stream, converts each
// packet to 16-bit mono at 16000 Hz and writes it into a ring that the
// runner reads. Until recording starts, packets reach the ring as silence.
#pragma once

#include "audio/mixer/ALCdevice.h"
#include "audio/mixer/CaptureConvert.h"
#include "base/threads/Thread.h"
#include "host/audio/HostAudioCapture.h"

#include <atomic>
#include <string>

class RingBuffer;

class ALCdevice_capture_wasapi : public ALCdevice_struct
{
public:
    explicit ALCdevice_capture_wasapi(const char* endpoint);
    ~ALCdevice_capture_wasapi() override;

    void CaptureOpen(uint32_t rate, uint32_t bufferSamples) override;
    void CaptureClose() override;
    void CaptureStart() override;
    void CaptureStop() override;
    // Reads up to samples 16-bit samples; returns the bytes read.
    uint32_t CaptureRead(void* destination, uint32_t samples) override;
    uint32_t CaptureAvailable() override;

    // The stream is open and the ring exists.
    bool IsOpen() const { return m_stream.IsOpen() && m_pRing != nullptr; }

private:
    static int64_t ThreadMain(Thread* thread);
    // Takes every packet waiting; false when there was none.
    bool PollPackets();

    Thread m_thread;
    RingBuffer* m_pRing = nullptr;
    std::string m_endpoint;
    HostAudioCapture m_stream;
    uint32_t m_sampleRate = 16000;
    uint32_t m_channels = 0;
    uint32_t m_bitsPerSample = 0;
    std::atomic<uint8_t> m_recording{0};
    float m_packet[kCaptureScratchSamples];
    int16_t m_output[kCaptureScratchSamples];
};

/*
 * Records through a host stream on a thread of its own and hands the result over in a ring buffer.
 * CaptureOpen sets up stream, ring and thread; the thread then polls, converts and writes, while
 * CaptureRead takes bytes out. Starting and stopping only flips an atomic flag, so the thread
 * keeps running in between.
 */
#include "audio/mixer/ALCdevice_capture_sdl.h"

#include "audio/mixer/RingBuffer.h"
#include "base/console/Console.h"

#include <algorithm>

ALCdevice_capture_wasapi::ALCdevice_capture_wasapi(const char* endpoint) : m_endpoint(endpoint) {}

ALCdevice_capture_wasapi::~ALCdevice_capture_wasapi()
{
    // The thread uses both the stream and the ring, so it has to end before either goes away.
    m_thread.RequestStop();
    Thread_Join(&m_thread);
    m_stream.Close();
    delete m_pRing;
}

void ALCdevice_capture_wasapi::CaptureOpen(uint32_t rate, uint32_t bufferSamples)
{
    if (!m_stream.Open(m_endpoint.c_str(), rate)) {
        g_pDebugConsole->Output("Could not open the recording device \"%s\": %s\n", m_endpoint.c_str(),
                                HostAudio_LastError());
        return;
    }
    const HostAudioFormat& stream = m_stream.Format();
    // The conversion works from the stream's reported format, not from the rate asked for.
    m_sampleRate = stream.frequency;
    m_channels = stream.channels;
    m_bitsPerSample = stream.bitsPerSample;
    m_stream.Start();
    // Two bytes a sample: 32000 samples need 64000 bytes. The ring must exist before the thread
    // starts, because PollPackets writes to it without a null check.
    m_pRing = new RingBuffer(2ull * bufferSamples);
    Thread_Start(&m_thread, ThreadMain, this, "ALCdevice_capture_wasapi recording", kThreadPriorityNormal);
}

// Leaves the ring in place, so samples already written can still be read until the device is
// destroyed.
void ALCdevice_capture_wasapi::CaptureClose()
{
    m_stream.Stop();
    m_thread.RequestStop();
    Thread_Join(&m_thread);
    m_stream.Close();
}

void ALCdevice_capture_wasapi::CaptureStart()
{
    m_recording.store(1);
}

void ALCdevice_capture_wasapi::CaptureStop()
{
    m_recording.store(0);
}

uint32_t ALCdevice_capture_wasapi::CaptureRead(void* destination, uint32_t samples)
{
    if (m_pRing == nullptr)
        return 0;
    return static_cast<uint32_t>(m_pRing->Read(destination, 2ull * samples));
}

uint32_t ALCdevice_capture_wasapi::CaptureAvailable()
{
    return m_pRing != nullptr ? static_cast<uint32_t>(m_pRing->Available() / 2) : 0;
}

bool ALCdevice_capture_wasapi::PollPackets()
{
    // One packet fills at most the float scratch.
    const uint32_t maxFrames = kCaptureScratchSamples / std::max<uint32_t>(m_channels, 1);
    bool any = false;
    for (uint32_t waiting = m_stream.FramesAvailable(); waiting > 0; waiting = m_stream.FramesAvailable()) {
        // A backlog longer than the scratch is taken in several turns, as the loop asks for the
        // waiting count again.
        const uint32_t frames = m_stream.Read(m_packet, std::min(waiting, maxFrames));
        // Frames reported but not delivered would otherwise keep this loop turning.
        if (frames == 0)
            break;
        any = true;
        // Silenced packets are still converted and written, so the ring goes on filling while
        // recording is off.
        if (m_recording.load() == 0)
            std::fill(m_packet, m_packet + frames * m_channels, 0.0f);
        const uint32_t count =
            Capture_ConvertPacket(m_packet, frames, m_channels, m_bitsPerSample, m_sampleRate, m_output);
        m_pRing->Write(m_output, 2ull * count);
    }
    return any;
}

int64_t ALCdevice_capture_wasapi::ThreadMain(Thread* thread)
{
    auto* device = static_cast<ALCdevice_capture_wasapi*>(thread->data);
    while (!thread->StopRequested()) {
        // Waits a little between empty polls instead of spinning a core.
        if (!device->PollPackets())
            Thread_Sleep(1);
    }
    return 0;
}

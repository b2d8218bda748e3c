// The system output device: the default playback endpoint as a pull
// stream whose own thread mixes one block per request.
#pragma once

#include "audio/mixer/ALCdevice.h"
#include "host/audio/HostAudioOutput.h"

#include <atomic>

class ALCdevice_wasapi : public ALCdevice_struct
{
public:
    ALCdevice_wasapi() = default;
    // Closes the stream, which waits for a block in progress to finish.
    ~ALCdevice_wasapi() override;

    // Opens the stream; a failure leaves AL_INVALID_VALUE as the last error.
    void Open(const char* name) override;
    void Stop() override;
    // The stream runs (silent until StartThread).
    void Start() override;
    // Blocks are mixed from now on.
    void StartThread() override;
    void RequestThreadStop() override;

private:
    static void FillBlock(void* user, uint8_t* stream, int bytes);

    HostAudioOutput m_output;
    std::atomic<bool> m_mixing{false};
    std::atomic<bool> m_stopRequested{false};
};

// Device format for a stream's mix format: float, 16- or 8-bit PCM by
// channel count (2, 4, 6, 7, 8; other counts take the mono format); any
// other sample type maps to stereo float.
uint32_t Mixer_FormatFromMixFormat(bool isFloat, uint32_t bitsPerSample, uint32_t channels);

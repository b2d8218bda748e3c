/*
 * Lists recording devices and reads one through SDL's queue: Open passes no callback, so SDL
 * collects samples once Start has run, and FramesAvailable and Read convert its byte counts into
 * frames.
 */
#include "host/audio/HostAudioCapture.h"

#include <SDL.h>

namespace
{
constexpr uint32_t kCaptureBlockFrames = 512;
} // namespace

bool HostAudioCapture_ListDevices(void (*visit)(void* user, const char* name), void* user)
{
    if (!HostAudio_Acquire())
        return false;
    const int count = SDL_GetNumAudioDevices(1);
    // SDL returns -1 when it cannot list the devices; the loop then runs zero times and the result
    // is still true.
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        if (name != nullptr)
            visit(user, name);
    }
    HostAudio_Release();
    return true;
}

bool HostAudioCapture::Open(const char* name, uint32_t frequency)
{
    return OpenDevice(name, true, frequency, 1, kCaptureBlockFrames, false, nullptr, nullptr);
}

uint32_t HostAudioCapture::FramesAvailable() const
{
    const uint32_t frameBytes = Format().FrameBytes();
    if (!IsOpen() || frameBytes == 0)
        return 0;
    // A mono float frame has 4 bytes, so 10 queued bytes count as 2 frames.
    return SDL_GetQueuedAudioSize(Device()) / frameBytes;
}

uint32_t HostAudioCapture::Read(float* destination, uint32_t maxFrames)
{
    const uint32_t frameBytes = Format().FrameBytes();
    if (!IsOpen() || frameBytes == 0)
        return 0;
    return SDL_DequeueAudio(Device(), destination, maxFrames * frameBytes) / frameBytes;
}

/*
 * Brings up an output device and a context on it, falling back from the system stream to the
 * silent device. The system device's steps return nothing, so each is judged by the mixer's last
 * error. The device is already running when the context is created and made current.
 */
#include "audio/mixer/ALCoutput.h"

#include "audio/mixer/ALCdevice_null.h"
#include "audio/mixer/ALCdevice_sdl.h"
#include "audio/mixer/ALCmixer_context.h"
#include "audio/mixer/Mixer_Panning.h"
#include "base/console/Console.h"

#include <atomic>

namespace
{
std::atomic<bool> s_initialised{false};

// Each step of the open is checked through the mixer's last error.
bool Succeeded()
{
    // Reading also clears the error, so each check covers just the step before it.
    return alGetError() == AL_NO_ERROR;
}

ALCdevice_struct* OpenSystemDevice()
{
    auto* device = new ALCdevice_wasapi;
    // Drops an error left by earlier operations, which would otherwise make a good Open look
    // failed.
    alGetError();
    device->Open("null");
    if (Succeeded()) {
        Mixer_InitPanning(device);
        if (Succeeded()) {
            device->Start();
            if (Succeeded()) {
                device->StartThread();
                if (Succeeded())
                    return device;
            }
        }
    }
    delete device;
    return nullptr;
}
} // namespace

ALCdevice_struct* alcOpenOutputDevice()
{
    if (ALCdevice_struct* device = OpenSystemDevice()) {
        g_pDebugConsole->Output("Audio driver: %s\n", HostAudio_DriverName());
        return device;
    }
    g_pMainConsole->Output("Could not initialize audio output device.  Falling back to use dummy output.\n");
    auto* device = new ALCdevice_null;
    device->Open("null");
    Mixer_InitPanning(device);
    device->Start();
    device->StartThread();
    return device;
}

bool alcCloseOutputDevice(ALCdevice_struct* device)
{
    if (device == nullptr)
        return true;
    device->RequestThreadStop();
    device->Stop();
    delete device;
    return true;
}

bool alInitialise(int* argc, char** argv)
{
    if (s_initialised.load() || (argc == nullptr) != (argv == nullptr))
        return false;
    ALCdevice_struct* device = alcOpenOutputDevice();
    if (device == nullptr)
        return false;
    ALCmixer_context* context = alcCreateMixerContext(device);
    if (!alcMakeContextCurrent(context)) {
        alcDestroyMixerContext(context);
        alcCloseOutputDevice(device);
        return false;
    }
    // Set only on success, so a failed call can be repeated while a second successful one is
    // impossible.
    s_initialised.store(true);
    return true;
}

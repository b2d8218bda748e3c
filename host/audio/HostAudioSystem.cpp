#include "host/audio/HostAudioFormat.h"

#include <SDL.h>
#include <dlfcn.h>

namespace
{

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...)
{}

// ALSA prints its probing of absent cards straight on standard error; the
// runner says itself when it falls back to silent output. The library stays
// open, so the audio system's own load of it finds the handler in place.
void QuietAlsa()
{
    static const bool quiet = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr)
            return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return set != nullptr && set(IgnoreAlsaMessage) == 0;
    }();
    (void)quiet;
}

} // namespace

bool HostAudio_Acquire()
{
    QuietAlsa();
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void HostAudio_Release()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* HostAudio_LastError()
{
    return SDL_GetError();
}

const char* HostAudio_DriverName()
{
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr ? driver : "";
}

#include "host/audio/HostAudioFormat.h"

#include <SDL.h>

bool HostAudio_Acquire()
{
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

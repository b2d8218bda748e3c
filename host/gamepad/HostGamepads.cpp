#include "host/gamepad/HostGamepads.h"

#include <SDL.h>

bool HostGamepads_Load()
{
    if (HostGamepads_IsLoaded())
        return true;
    // The runner reads pads only while its window is in the foreground and
    // decides that itself. Without this SDL drops every state change while it
    // sees no focused window, which a window without a desktop never has.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

bool HostGamepads_IsLoaded()
{
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

void HostGamepads_Update()
{
    if (HostGamepads_IsLoaded())
        SDL_JoystickUpdate();
}

std::string HostGamepads_BuiltInMappings()
{
    std::string text;
    if (!HostGamepads_Load())
        return text;
    const int count = SDL_GameControllerNumMappings();
    for (int i = 0; i < count; ++i) {
        char* mapping = SDL_GameControllerMappingForIndex(i);
        if (mapping == nullptr)
            continue;
        text += mapping;
        text += '\n';
        SDL_free(mapping);
    }
    return text;
}

#include "host/clipboard/HostClipboard.h"

#include <SDL.h>

bool HostClipboard_SetText(const char* text)
{
    // The clipboard belongs to the video subsystem; without it there is none.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    return SDL_SetClipboardText(text != nullptr ? text : "") == 0;
}

bool HostClipboard_HasText()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText() == SDL_TRUE;
}

std::string HostClipboard_GetText()
{
    if (!HostClipboard_HasText())
        return std::string();
    char* text = SDL_GetClipboardText();
    std::string copy = text != nullptr ? text : "";
    SDL_free(text);
    return copy;
}

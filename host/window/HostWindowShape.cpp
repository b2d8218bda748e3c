/*
 * Changes and reads an open window's frame, size limits and pointer position by handing its SDL
 * window to SDL, keeping no state of its own. The window calls do nothing for a null window, and
 * the desktop pointer calls touch SDL only while video runs.
 */
#include "host/window/HostWindowShape.h"

#include "host/window/HostWindow.h"

#include <SDL.h>

namespace {

// SDL refuses a limit of 0; these stand for "none".
constexpr int kNoMinimum = 1;
constexpr int kNoMaximum = 16384;

} // namespace

void HostWindow_SetBordered(HostWindow* window, bool bordered)
{
    if (window == nullptr)
        return;
    SDL_Window* sdl = HostWindow_Sdl(window);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    SDL_SetWindowBordered(sdl, bordered ? SDL_TRUE : SDL_FALSE);
    // A window manager may shift the window when its frame changes, so the position read
    // beforehand is set again.
    SDL_SetWindowPosition(sdl, x, y);
}

// Each side is replaced separately: limits (640, 0, 0, 0) become a minimum of 640 x 1 and a
// maximum of 16384 x 16384.
void HostWindow_SetSizeLimits(HostWindow* window, int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    if (window == nullptr)
        return;
    SDL_Window* sdl = HostWindow_Sdl(window);
    SDL_SetWindowMinimumSize(sdl, minWidth > 0 ? minWidth : kNoMinimum, minHeight > 0 ? minHeight : kNoMinimum);
    SDL_SetWindowMaximumSize(sdl, maxWidth > 0 ? maxWidth : kNoMaximum, maxHeight > 0 ? maxHeight : kNoMaximum);
}

void HostWindow_WarpMouse(HostWindow* window, int x, int y)
{
    if (window != nullptr)
        SDL_WarpMouseInWindow(HostWindow_Sdl(window), x, y);
}

void HostMouse_GetDesktopPosition(int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_GetGlobalMouseState(x, y);
}

void HostMouse_SetDesktopPosition(int x, int y)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_WarpMouseGlobal(x, y);
}

bool HostWindow_IsBordered(HostWindow* window)
{
    return window != nullptr && (SDL_GetWindowFlags(HostWindow_Sdl(window)) & SDL_WINDOW_BORDERLESS) == 0;
}

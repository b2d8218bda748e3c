/*
 * Asks SDL for display rectangles and pixel density, giving 0 or false while video is not started.
 */
#include "host/window/HostDisplays.h"

#include "host/window/HostWindow.h"

#include <SDL.h>

int HostDisplays_List(HostRect* rects, int capacity)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return 0;
    const int count = SDL_GetNumVideoDisplays();
    int listed = 0;
    for (int i = 0; i < count && listed < capacity; ++i) {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        // A display without bounds is skipped, so places in rects need not match SDL's display
        // indexes.
        if (!HostDisplay_GetBounds(i, &x, &y, &w, &h))
            continue;
        rects[listed++] = HostRect{x, y, x + w, y + h};
    }
    return listed;
}

bool HostDisplays_GetDpi(float* horizontal, float* vertical)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    // A zero density counts as unknown.
    return SDL_GetDisplayDPI(0, nullptr, horizontal, vertical) == 0 && *horizontal > 0.0f && *vertical > 0.0f;
}

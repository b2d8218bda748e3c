// The application surface as the window's coordinate mapping sees it: its
// size, whether it is in use, whether it keeps its aspect ratio in the
// window, the scale factors of the view ports on it, and the switches that
// game code sets. The surface itself is made by the room drawing; until
// then these are the start values.
#pragma once

#include <cstdint>

struct AppSurfaceState
{
    int32_t width = 640;
    int32_t height = 480;
    uint8_t enabled = 1;
    uint8_t keepAspect = 0;
    float portScaleX = 1.0f;
    float portScaleY = 1.0f;
    uint8_t drawn = 1; // the room drawing shows the surface in the window
    // The size it had when last switched while enabled; -1 before that.
    int32_t lastEnabledWidth = -1;
    int32_t lastEnabledHeight = -1;
};

extern AppSurfaceState g_AppSurface;

struct AppSurfaceRect
{
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
};

// Full screen shows the surface at the largest whole multiple of its size
// that fits the screen (width x height), centred, so that its pixels stay
// square and sharp; one larger than the screen is scaled down to fit,
// keeping its shape.
AppSurfaceRect AppSurface_FullscreenRect(int32_t width, int32_t height, int32_t surfaceWidth, int32_t surfaceHeight);

// The application surface's rectangle in the client area: the whole area,
// or letterboxed when it keeps its aspect ratio; in full screen the
// rectangle above.
AppSurfaceRect AppSurface_GetPosition();

// The application surface as the window's coordinate mapping sees it: its
// size, whether it is in use, whether it keeps its aspect ratio in the
// window, and the scale factors of the view ports on it. The surface itself
// is made by the room drawing; until then these are the start values.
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
};

extern AppSurfaceState g_AppSurface;

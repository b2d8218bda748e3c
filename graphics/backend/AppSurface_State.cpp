/*
 * Works out where the application surface lands in the window. AppSurface_GetPosition picks one of
 * three mappings from the shared g_AppSurface state and the current window size: whole-multiple
 * scaling in full screen, the entire client area, or a letterboxed rectangle. It calls
 * AppSurface_FullscreenRect for the first.
 */
#include "graphics/backend/AppSurface_State.h"

#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/WindowQueries.h"
#include "runtime/code/ValueConversion.h"

#include <algorithm>

AppSurfaceState g_AppSurface;

AppSurfaceRect AppSurface_FullscreenRect(int32_t width, int32_t height, int32_t surfaceWidth, int32_t surfaceHeight)
{
    if (surfaceWidth <= 0 || surfaceHeight <= 0)
        return AppSurfaceRect{0, 0, width, height};
    // A whole factor where one fits; a surface larger than the screen as
    // large as fits, keeping its shape.
    double scale = std::min(width / surfaceWidth, height / surfaceHeight);
    // The integer divisions above give 0 when the surface exceeds the screen, so the real ratio
    // replaces them. A 640x480 surface on 1920x1080 gets min(3, 2) = 2 and lands at 320,60 to
    // 1600,1020.
    if (scale < 1.0)
        scale = std::min(static_cast<double>(width) / surfaceWidth, static_cast<double>(height) / surfaceHeight);
    const int32_t w = static_cast<int32_t>(surfaceWidth * scale), h = static_cast<int32_t>(surfaceHeight * scale);
    const int32_t x = (width - w) / 2, y = (height - h) / 2;
    return AppSurfaceRect{x, y, x + w, y + h};
}

AppSurfaceRect AppSurface_GetPosition()
{
    const int32_t width = HookTable<WindowQueries>::Current().width();
    const int32_t height = HookTable<WindowQueries>::Current().height();
    if (g_GraphicsDisplay.fullscreenRequested != 0 && g_AppSurface.enabled != 0)
        return AppSurface_FullscreenRect(width, height, g_AppSurface.width, g_AppSurface.height);
    if (g_AppSurface.keepAspect == 0 || g_AppSurface.enabled == 0 || g_AppSurface.height <= 0)
        return AppSurfaceRect{0, 0, width, height};
    const double aspect = static_cast<double>(g_AppSurface.width) / g_AppSurface.height;
    // A 640x320 surface in an 800x600 window has aspect 2, needs height 400 and spans y 100 to
    // 500.
    if (height > width / aspect) {
        // Taller than the surface: bars above and below.
        const double y1 = (height - width / aspect) / 2.0;
        return AppSurfaceRect{0, Real_TruncToInt32(y1), width, Real_TruncToInt32(y1 + width / aspect)};
    }
    const double x1 = (width - aspect * height) / 2.0;
    return AppSurfaceRect{Real_TruncToInt32(x1), 0, Real_TruncToInt32(x1 + aspect * height), height};
}

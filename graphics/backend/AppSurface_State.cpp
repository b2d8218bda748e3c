#include "graphics/backend/AppSurface_State.h"

#include "graphics/backend/WindowQueries.h"
#include "runtime/Code/ValueConversion.h"

AppSurfaceState g_AppSurface;

AppSurfaceRect AppSurface_GetPosition()
{
    const int32_t width = HookTable<WindowQueries>::Current().width();
    const int32_t height = HookTable<WindowQueries>::Current().height();
    if (g_AppSurface.keepAspect == 0 || g_AppSurface.enabled == 0 || g_AppSurface.height <= 0)
        return AppSurfaceRect{0, 0, width, height};
    const double aspect = static_cast<double>(g_AppSurface.width) / g_AppSurface.height;
    if (height > width / aspect) {
        // Taller than the surface: bars above and below.
        const double y1 = (height - width / aspect) / 2.0;
        return AppSurfaceRect{0, Real_TruncToInt32(y1), width, Real_TruncToInt32(y1 + width / aspect)};
    }
    const double x1 = (width - aspect * height) / 2.0;
    return AppSurfaceRect{Real_TruncToInt32(x1), 0, Real_TruncToInt32(x1 + aspect * height), height};
}

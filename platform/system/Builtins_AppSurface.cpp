#include "platform/system/Builtins_AppSurface.h"

#include "graphics/backend/AppSurface_State.h"
#include "graphics/drawing/ValueBuilders.h"
#include "platform/window/Window_ViewPorts.h"
#include "runtime/code/ArgGetters.h"

LIBRARY_BUILTIN(F_ApplicationSurfaceDrawEnable)
{
    g_AppSurface.drawn = Arg_GetReal(args, 0) > 0.5 ? 1 : 0;
}

// [x1, y1, x2, y2] of the surface in window pixels.
LIBRARY_BUILTIN(F_ApplicationGetPosition)
{
    const AppSurfaceRect r = AppSurface_GetPosition();
    RValue_CreateRealArray(&result, {double(r.x1), double(r.y1), double(r.x2), double(r.y2)});
}

// The room drawing keeps using the size the surface had while it was on.
LIBRARY_BUILTIN(F_ApplicationSurfaceEnable)
{
    if (g_AppSurface.enabled) {
        g_AppSurface.lastEnabledWidth = g_AppSurface.width;
        g_AppSurface.lastEnabledHeight = g_AppSurface.height;
    }
    g_AppSurface.enabled = Arg_GetReal(args, 0) > 0.5 ? 1 : 0;
}

LIBRARY_BUILTIN(F_ApplicationSurfaceIsEnabled)
{
    RValue_FromReal(&result, g_AppSurface.enabled ? 1.0 : 0.0);
}

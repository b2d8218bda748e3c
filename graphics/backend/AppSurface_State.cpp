#include "graphics/backend/AppSurface_State.h"

AppSurfaceState g_AppSurface;

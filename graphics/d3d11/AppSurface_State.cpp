/*
 * Defines the one shared application surface record, starting from its header defaults.
 */
#include "graphics/d3d11/AppSurface_State.h"

AppSurfaceState g_AppSurface;

/*
 * Keeps one global flag for callers to read and set, without acting on it.
 */
#include "graphics/backend/SurfaceDepth.h"

namespace
{
bool g_DepthBufferEnabled = true;
}

bool GR_Surface_GetDepthBufferEnabled()
{
    return g_DepthBufferEnabled;
}

void GR_Surface_SetDepthBufferEnabled(bool on)
{
    g_DepthBufferEnabled = on;
}

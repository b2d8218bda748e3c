/*
 * Holds one global flag, off at start, behind a getter and setter.
 */
#include "graphics/backend/ViewCulling.h"

namespace
{
bool g_NoCull = false;
}

bool Graphics_GetNoCull()
{
    return g_NoCull;
}

void Graphics_SetNoCull(bool on)
{
    g_NoCull = on;
}

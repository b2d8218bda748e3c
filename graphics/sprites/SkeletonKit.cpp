#include "graphics/sprites/SkeletonKit.h"

#include "graphics/textures/Texture_Startup.h"

#include <cstdio>

namespace
{
char s_lastError[1024] = "";
}

const char* SkeletonKit_LastError()
{
    return s_lastError;
}

void SkeletonKit_SetLastError(const char* text)
{
    // Longer texts are cut at the buffer's size.
    std::snprintf(s_lastError, sizeof s_lastError, "%s", text);
    g_pSpineLastError = s_lastError;
}

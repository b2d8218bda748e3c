/*
 * Sprite texture set-up succeeds without doing any work, and the skeleton error count starts at
 * zero.
 */
#include "graphics/textures/Texture_Startup.h"

bool Sprite_InitTextures()
{
    return true;
}

int32_t g_SpineErrorCount = 0;
const char* g_pSpineLastError = "";

// Entry points of sprites, textures and fonts that the runner's start-up and
// shutdown call. Those of sprites do nothing yet.
#pragma once

#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/TexturePages.h"

#include <cstdint>

// Creates the GPU textures of the loaded sprites; false on failure.
bool Sprite_InitTextures();
void Sprite_FreeAllAtShutdown();

// Skeleton-animation load errors: their count and the last message. The
// start-up sequence reports them once the game is loaded.
extern int32_t g_SpineErrorCount;
extern const char* g_pSpineLastError;

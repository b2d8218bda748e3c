// Entry points of sprites, textures and fonts that the runner's start-up and
// shutdown call. They do nothing yet.
#pragma once

#include <cstdint>

// Serves texture load requests frame by frame.
class TextureLoadManager
{
public:
    void Init();
};

// Null until the start-up sequence creates it.
extern TextureLoadManager* g_pTextureLoadManager;

// Creates the GPU textures of the loaded sprites; false on failure.
bool Sprite_InitTextures();
void Sprite_FreeAllAtShutdown();
void Font_FreeAllAtShutdown();
void Text_FreeAll();
void Texture_FreeAll();

// Skeleton-animation load errors: their count and the last message. The
// start-up sequence reports them once the game is loaded.
extern int32_t g_SpineErrorCount;
extern const char* g_pSpineLastError;

#include "graphics/textures/Texture_Startup.h"

TextureLoadManager* g_pTextureLoadManager = nullptr;

void TextureLoadManager::Init() {}

bool Sprite_InitTextures()
{
    return true;
}

void Sprite_FreeAllAtShutdown() {}

void Font_FreeAllAtShutdown() {}

void Text_FreeAll() {}

void Texture_FreeAll() {}

int32_t g_SpineErrorCount = 0;
const char* g_pSpineLastError = "";

#include "graphics/textures/Texture_Startup.h"

void Font_FreeAllAtShutdown() {}

void Text_FreeAll() {}

int32_t g_SpineErrorCount = 0;
const char* g_pSpineLastError = "";

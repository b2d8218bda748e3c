#include "graphics/textures/Texture_Startup.h"

int32_t g_SpineErrorCount = 0;
const char* g_pSpineLastError = "";

#include "audio/Audio_Falloff.h"

uint32_t g_AudioFalloffModel = 0;

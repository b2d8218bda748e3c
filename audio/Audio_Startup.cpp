#include "audio/Audio_Startup.h"

void Audio_Init() {}

void Audio_Prepare() {}

void Audio_PostSystemStatus() {}

void Audio_FreeAll() {}

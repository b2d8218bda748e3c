#include "platform/system/Platform_Startup.h"

void EmbeddedBlobs_Init() {}

void Gestures_FreeAll() {}

#include "platform/system/Platform_Startup.h"

void EmbeddedBlobs_Init() {}

void WindowState_Reset() {}

void Gestures_FreeAll() {}

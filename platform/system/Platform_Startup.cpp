#include "platform/system/Platform_Startup.h"

void Gestures_FreeAll() {}

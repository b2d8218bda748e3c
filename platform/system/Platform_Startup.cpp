#include "platform/system/Platform_Startup.h"

#include "world/Input/Gesture_Process.h"

void Gestures_FreeAll()
{
    Gesture_Clear();
}

#include "platform/system/Platform_Startup.h"

#include "platform/input/Gesture_Process.h"

void Gestures_FreeAll()
{
    Gesture_Clear();
}

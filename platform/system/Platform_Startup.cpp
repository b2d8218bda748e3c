/*
 * Passes the request to the input-clear listeners, holding no gestures itself.
 */
#include "platform/system/Platform_Startup.h"

#include "platform/input/InputClearListeners.h"

void Gestures_FreeAll()
{
    InputClear_Notify();
}

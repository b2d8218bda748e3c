/*
 * Discards error messages and returns 0 from the wait at once.
 */
#include "net/Debug/Debug_ErrorPause.h"

void Debug_SetErrorMessage(const char*) {}

int Debug_WaitWhilePaused()
{
    return 0;
}

/*
 * Stamps the poll time into the shared pause state.
 */
#include "net/Debug/Debug_Poll.h"

#include "net/Debug/Debug_PauseState.h"
#include "runner/Run/Timing.h"

uint8_t g_DebuggerPaused = 0;

void Debug_Poll()
{
    Debug_PauseState.lastPollTime = Timing_GetTime();
}

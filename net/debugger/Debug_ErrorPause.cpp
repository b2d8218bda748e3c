/*
 * Holds the game inside a runtime error by looping on the calling thread, where it pumps window
 * messages and serves the debug server until the debugger resumes, steps or leaves.
 */
#include "net/debugger/Debug_ErrorPause.h"

#include "base/time/Timing.h"
#include "base/window/ProcessMessages.h"
#include "net/debugger/DebugServer.h"
#include "net/debugger/Debug_Poll.h"
#include "net/sockets/zqServer.h"
#include "runtime/debug/Debug_PauseState.h"

#include <poll.h>

namespace
{
constexpr int kPauseWaitMs = 5;
}

void Debug_SetErrorMessage(const char* text)
{
    g_DebugState.errorMessage = text != nullptr ? text : "";
}

int Debug_WaitWhilePaused()
{
    if (g_DebugState.debugServer == nullptr)
        return 0;
    Debug_SetPaused(true);
    // The conditions are read afresh on each pass, since the packets served in the body are what
    // end the wait.
    while (g_DebugState.debugServer != nullptr && g_DebugState.paused && !g_DebugState.quitRequested)
    {
        Debug_TrackInstanceUnderMouse();
        Debug_PauseState.lastPollTime = Timing_GetTime();
        ProcessMessages();
        g_DebugState.debugServer->Process();
        if (Debug_PauseState.stepMode >= 0)
            return 1;
        // A lost link lifts the pause, because nobody would be left to resume the game.
        if (!g_DebugState.connected)
            Debug_SetPaused(false);
        // With no descriptors this is simply a sleep of 5 ms, which keeps the loop from spinning.
        poll(nullptr, 0, kPauseWaitMs);
    }
    return 0;
}

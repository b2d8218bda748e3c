/*
 * Services the debugger link once per call, in an order that matters: breakpoints are lifted only
 * while packets are handled, and the server is stopped last because the earlier steps still use
 * it.
 */
#include "net/debugger/Debug_Poll.h"

#include "base/console/Console.h"
#include "base/time/Timing.h"
#include "graphics/backend/GraphicsOverlay.h"
#include "net/debugger/DebugQuery.h"
#include "net/debugger/DebugServer.h"
#include "net/sockets/zqServer.h"
#include "runtime/code/VM_Breakpoints.h"
#include "runtime/debug/Debug_PauseState.h"

uint8_t g_DebuggerPaused = 0;
uint8_t g_DebuggerUnpaced = 0;

void Debug_Poll()
{
    const int64_t now = Timing_GetTime();
    Debug_PauseState.lastPollTime = now;
    zqServer* server = g_DebugState.debugServer;
    if (server == nullptr)
        return;
    // Packets read code words: they see them without breakpoint words.
    VM_RemoveAllBreakpoints();
    server->Process();
    // Puts the breakpoint words back before game code runs again, or it would pass them without
    // stopping.
    VM_ApplyBreakpoints();
    Debug_Announce(now);
    if (g_DebugState.paused)
        Debug_TrackInstanceUnderMouse();
    else
        Debug_RecordFrameRate(HookTable<GraphicsOverlay>::Current().realFrameRate());
    // A quit request alone is not enough: the server stays until the link has closed too.
    if (!g_DebugState.connected && g_DebugState.quitRequested)
    {
        g_pDebugConsole->Output("Killing debug server\n");
        Debug_StopServer();
    }
}

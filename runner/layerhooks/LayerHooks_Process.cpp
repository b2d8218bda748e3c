/*
 * Fills six tables for services that belong to the process rather than to a room. Two of them
 * concern the debugger: RemoteDebugger covers the link, its thread and the output sent over it,
 * while DebuggerHooks lets running code poll, wait while paused and test a breakpoint condition.
 */
#include "runner/layerhooks/LayerHooks_Process.h"

#include "base/console/ErrorHooks.h"
#include "base/console/RemoteDebugger.h"
#include "base/memory/MemoryUsage.h"
#include "base/window/ProcessMessages.h"
#include "graphics/backend/GraphicsOverlay.h"
#include "net/debugger/DebugCode.h"
#include "net/debugger/DebugLink.h"
#include "net/debugger/DebugServer.h"
#include "net/debugger/Debug_ErrorPause.h"
#include "net/debugger/Debug_Marker.h"
#include "net/debugger/Debug_Poll.h"
#include "platform/window/MessagePump.h"
#include "runner/debug/DebugOverlay.h"
#include "runner/errors/Error_Main.h"
#include "runtime/debug/DebuggerHooks.h"
#include "runtime/objects/MemberCellPool.h"

void LayerHooks_Process()
{
    // Comes first in the first installer, so an error raised during the remaining installs already
    // reaches the runner's handler.
    HookTable<ErrorHooks>::Install({Error_Handle, Error_Show, Error_EndProcess});
    HookTable<RemoteDebugger>::Install({Debug_IsConnected, Debug_SendOutput, Debug_StartThread, Debug_StopThread,
                                        Debug_QueueMarker, Debug_IsRestartPending});
    HookTable<DebuggerHooks>::Install({Debug_Poll, Debug_WaitWhilePaused, Debug_EvaluateBreakpointCondition});
    HookTable<MessagePumpHook>::Install({MessagePump_Drain});
    HookTable<MemoryUsageSource>::Install({MemberCellPool_FreeBytes});
    HookTable<GraphicsOverlay>::Install({DebugOverlay_Init, DebugOverlay_Frame, DebugOverlay_RealFrameRate});
}

/*
 * Fills the hook tables for errors, debugging, the message pump, memory figures and the debug
 * overlay with plain function pointers. The entries are matched by position, so their order must
 * follow the fields of each table; two swapped functions of the same type would still compile.
 */
#include "runner/LayerHooks/LayerHooks_Process.h"

#include "base/console/ErrorHooks.h"
#include "base/console/RemoteDebugger.h"
#include "base/memory/MemoryUsage.h"
#include "base/window/ProcessMessages.h"
#include "graphics/backend/GraphicsOverlay.h"
#include "net/Debug/DebugCode.h"
#include "net/Debug/DebugLink.h"
#include "net/Debug/DebugServer.h"
#include "net/Debug/Debug_ErrorPause.h"
#include "net/Debug/Debug_Marker.h"
#include "net/Debug/Debug_Poll.h"
#include "platform/window/MessagePump.h"
#include "runner/Debug/DebugOverlay.h"
#include "runner/Error/Error_Main.h"
#include "runtime/Debug/DebuggerHooks.h"
#include "runtime/Object/MemberCellPool.h"

void LayerHooks_Process()
{
    HookTable<ErrorHooks>::Install({Error_Handle, Error_Show, Error_EndProcess});
    // The debugger is split over two tables: this one has connection, output, threads and markers,
    // the next has polling, pausing and breakpoint conditions.
    HookTable<RemoteDebugger>::Install(
        {Debug_IsConnected, Debug_SendOutput, Debug_StartThread, Debug_StopThread, Debug_QueueMarker});
    HookTable<DebuggerHooks>::Install({Debug_Poll, Debug_WaitWhilePaused, Debug_EvaluateBreakpointCondition});
    HookTable<MessagePumpHook>::Install({MessagePump_Drain});
    HookTable<MemoryUsageSource>::Install({MemberCellPool_FreeBytes});
    HookTable<GraphicsOverlay>::Install({DebugOverlay_Init, DebugOverlay_Frame, DebugOverlay_RealFrameRate});
}

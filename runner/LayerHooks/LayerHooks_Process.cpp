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
    ErrorHooks_Install({Error_Handle, Error_Show, Error_EndProcess});
    RemoteDebugger_Install({Debug_IsConnected, Debug_SendOutput, Debug_StartThread, Debug_StopThread, Debug_QueueMarker});
    DebuggerHooks_Install({Debug_Poll, Debug_WaitWhilePaused, Debug_EvaluateBreakpointCondition});
    ProcessMessages_Install({MessagePump_Drain});
    MemoryUsage_Install({MemberCellPool_FreeBytes});
    GraphicsOverlay_Install({DebugOverlay_Init, DebugOverlay_Frame, DebugOverlay_RealFrameRate});
}

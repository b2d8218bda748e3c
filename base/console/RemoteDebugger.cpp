/*
 * Inert debugger hooks, plus forwarders that look up the current table on each call, so hooks
 * installed later take effect.
 */
#include "base/console/RemoteDebugger.h"

bool RemoteDebugger_NotConnected()
{
    // Also the default for restartPending.
    return false;
}

void RemoteDebugger_SendNothing(const char* /*text*/) {}

void RemoteDebugger_NoThread() {}

void RemoteDebugger_QueueNothing(int32_t /*category*/, const char* /*text*/) {}

void Debug_AddMarker(int32_t category, const char* text)
{
    HookTable<RemoteDebugger>::Current().addMarker(category, text);
}

bool Debug_RestartPending()
{
    return HookTable<RemoteDebugger>::Current().restartPending();
}

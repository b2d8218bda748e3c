#include "base/console/RemoteDebugger.h"

namespace {

bool NotConnected()
{
    return false;
}

void SendNothing(const char* /*text*/) {}

void NoThread() {}

void QueueNothing(int32_t /*category*/, const char* /*text*/) {}

constexpr RemoteDebugger kFallback = {NotConnected, SendNothing, NoThread, NoThread, QueueNothing};
constinit RemoteDebugger s_debugger = kFallback;

} // namespace

void RemoteDebugger_Install(const RemoteDebugger& debugger)
{
    s_debugger = debugger;
}

const RemoteDebugger& RemoteDebugger_Installed()
{
    return s_debugger;
}

const RemoteDebugger& RemoteDebugger_Fallback()
{
    return kFallback;
}

void Debug_AddMarker(int32_t category, const char* text)
{
    s_debugger.addMarker(category, text);
}

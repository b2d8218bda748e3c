#include "base/window/ProcessMessages.h"

namespace {

void NoWindow() {}

constexpr MessagePumpHook kFallback = {NoWindow};
constinit MessagePumpHook s_hook = kFallback;

} // namespace

void ProcessMessages()
{
    s_hook.pump();
}

void ProcessMessages_Install(const MessagePumpHook& hook)
{
    s_hook = hook;
}

const MessagePumpHook& ProcessMessages_Installed()
{
    return s_hook;
}

const MessagePumpHook& ProcessMessages_Fallback()
{
    return kFallback;
}

/*
 * Keeps one copy of the debugger's callbacks, which starts out as do-nothing functions so that the
 * entries can be called before any Install. Install overwrites the whole table.
 */
#include "runtime/Debug/DebuggerHooks.h"

namespace {

void NoPoll() {}

int NoPause()
{
    return 0;
}

// Leaves the value as it was.
RValue* NoCondition(RValue* out, IBuffer* /*condition*/)
{
    return out;
}

constexpr DebuggerHooks kFallback = {NoPoll, NoPause, NoCondition};
constinit DebuggerHooks s_hooks = kFallback;

} // namespace

void DebuggerHooks_Install(const DebuggerHooks& hooks)
{
    s_hooks = hooks;
}

const DebuggerHooks& DebuggerHooks_Installed()
{
    return s_hooks;
}

const DebuggerHooks& DebuggerHooks_Fallback()
{
    return kFallback;
}

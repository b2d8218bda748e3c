/*
 * Answers extension lookups and calls with -1 and false until other functions are installed, and
 * holds up to four release-mode listeners for readers to walk as a span.
 */
#include "runtime/registry/Code_FunctionHooks.h"

#include "base/console/Console.h"
#include "base/support/HookList.h"

int32_t Function_NoExtensionFunction(const char*)
{
    return -1;
}

bool Function_NoExtensionCall(ZqObjectBase*, ZqObjectBase*, int32_t, int32_t, RValue*, RValue*)
{
    return false;
}

namespace
{

constexpr int32_t kMaxReleaseModeListeners = 4;
constinit HookList<ReleaseModeListener, kMaxReleaseModeListeners> s_releaseModeListeners;

} // namespace

void Function_AddReleaseModeListener(ReleaseModeListener listener)
{
    // A refused listener leaves only this message; the caller gets no result.
    if (!s_releaseModeListeners.Add(listener))
        g_pMainConsole->Output("Too many release-mode listeners\n");
}

std::span<const ReleaseModeListener> Function_ReleaseModeListeners()
{
    return s_releaseModeListeners.Items();
}

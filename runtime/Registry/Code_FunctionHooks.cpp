/*
 * Lets other layers plug into the function registry: one replaceable resolver for extension
 * functions and a short list of release-mode listeners. Until a resolver is set, lookups give -1
 * and calls give false.
 */
#include "runtime/Registry/Code_FunctionHooks.h"

#include "base/console/Console.h"

#include <algorithm>

namespace
{

int32_t NoExtensionFunction(const char*)
{
    return -1;
}

bool NoExtensionCall(ZqObjectBase*, ZqObjectBase*, int32_t, int32_t, RValue*, RValue*)
{
    return false;
}

constinit ExtensionResolver s_extensions = {NoExtensionFunction, NoExtensionCall};

constexpr int32_t kMaxReleaseModeListeners = 4;
constinit ReleaseModeListener s_releaseModeListeners[kMaxReleaseModeListeners] = {};
constinit int32_t s_releaseModeListenerCount = 0;

} // namespace

void Function_SetExtensionResolver(const ExtensionResolver& resolver)
{
    s_extensions = resolver;
}

const ExtensionResolver& Function_Extensions()
{
    return s_extensions;
}

void Function_AddReleaseModeListener(ReleaseModeListener listener)
{
    const std::span<const ReleaseModeListener> added = Function_ReleaseModeListeners();
    // Tested before the capacity, so adding a listener again is silent even when all four places
    // are taken.
    if (std::find(added.begin(), added.end(), listener) != added.end())
        return;
    if (s_releaseModeListenerCount == kMaxReleaseModeListeners) {
        g_pMainConsole->Output("Too many release-mode listeners\n");
        return;
    }
    s_releaseModeListeners[s_releaseModeListenerCount++] = listener;
}

std::span<const ReleaseModeListener> Function_ReleaseModeListeners()
{
    // The span views the array itself but fixes its length now, so listeners added later need a
    // fresh call.
    return {s_releaseModeListeners, static_cast<size_t>(s_releaseModeListenerCount)};
}

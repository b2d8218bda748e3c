// What the function registry reaches in the layers above it: the extension
// functions that names resolve to and calls go to, and the writers that
// switch between their checked and fast forms with the release mode.
#pragma once

#include "base/support/HookTable.h"
#include "runtime/code/RValue.h"

#include <cstdint>
#include <span>

class ZqObjectBase;

// Until one is installed, no name is an extension function and no call is
// bound.
int32_t Function_NoExtensionFunction(const char* name);
bool Function_NoExtensionCall(ZqObjectBase* self, ZqObjectBase* other, int32_t id, int32_t argc, RValue* args,
                              RValue* result);

// Installed by LayerHooks_Registries() (runner/layerhooks/LayerHooks_Registries.cpp).
struct ExtensionResolver
{
    // The id of the first extension function with exactly this name; -1 when none.
    int32_t (*findFunctionId)(const char* name) = Function_NoExtensionFunction;
    // Calls extension function id; false when the id names no bound function.
    bool (*call)(ZqObjectBase* self, ZqObjectBase* other, int32_t id, int32_t argc, RValue* args,
                 RValue* result) = Function_NoExtensionCall;
};

using ReleaseModeListener = void (*)(bool debugChecks);

// Function_SetReleaseMode tells each listener, in the order added; a
// listener added twice is told once.
// Added by LayerHooks_Registries() (runner/layerhooks/LayerHooks_Registries.cpp).
void Function_AddReleaseModeListener(ReleaseModeListener listener);
std::span<const ReleaseModeListener> Function_ReleaseModeListeners();

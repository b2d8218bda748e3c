// The internal builtins of the script-object runtime (names beginning "@@"
// and a few others) through which code performs new, typeof, instanceof,
// try/catch, throw and struct literals.
#pragma once

#include "runtime/objects/ScriptFunction.h"

#include <cstdint>

struct JSBuiltinRow
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount;
};

// In registration order.
extern const JSBuiltinRow g_JSInternalBuiltins[];
extern const int32_t g_JSInternalBuiltinCount;

// Function numbers: a number that names a builtin (0 up to the builtin
// count) or a script (100000 + script index) can stand for a method.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// Kinds whose value can be a function number: number, int32, int64, bool.
inline bool Function_IsNumberKind(uint32_t kind)
{
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
}
bool Function_NumberExists(int32_t number);
// out := the method that the builtin "method" makes of (undefined, number);
// out stays undefined when no such builtin is registered.
void Method_FromFunctionNumber(RValue* out, double number);

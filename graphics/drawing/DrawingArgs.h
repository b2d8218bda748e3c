// How the drawing builtins read their arguments: numbers as single-precision
// reals, colours as the bits of an int32.
#pragma once

#include "runtime/code/ArgGetters.h"

#include <cstdint>

inline float DrawArg_Real(const RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}

inline uint32_t DrawArg_Colour(const RValue* args, int i)
{
    return static_cast<uint32_t>(Arg_GetInt32(args, i));
}

// One row of a builtin table: name, implementation and registered argument
// count (-1: any number). The registration groups take their functions and
// counts from such tables, in their own fixed order.
#pragma once

#include "runtime/registry/Code_Function.h"

#include <cstdint>

struct DrawingBuiltin
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount;
};

// The do-nothing builtin: ignores its arguments and leaves the result as the
// call set it up.
void Builtin_DoNothing(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

// Engine objects that scripts see as structs: their script-visible
// properties are accessor objects on one shared prototype per class.
#pragma once

#include "runtime/objects/ScriptFunction.h"

// One property of a builtin struct class.
struct BuiltinStructAccessor
{
    const char* name;
    TSLBuiltinFunction getter;
    TSLBuiltinFunction setter;
};

// Forgets every shared prototype made so far (the collector lets them go
// at shutdown); the next builtin struct of a class builds a new one.
void BuiltinStruct_ForgetPrototypes();

// A value owned by a C++ scope: constructed unset, released when the scope
// ends, also when an error unwinds through it.
#pragma once

#include "runtime/code/RValue.h"

struct ScopedValue
{
    ScopedValue()
    {
        value.flags = 0;
        RValue_InitUnset(&value);
    }
    explicit ScopedValue(const RValue* source) { RValue_CopyConstruct(&value, source); }
    ~ScopedValue() { RValue_Destroy(&value); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

    // Hands the value with its reference to uninitialised storage.
    void MoveTo(RValue* destination)
    {
        *destination = value;
        RValue_InitUnset(&value);
    }

    RValue value;
};

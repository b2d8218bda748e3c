// Calls a builtin from the builtin table by name, as game code reaches it.
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/registry/Code_Function.h"

#include <gtest/gtest.h>

#include <vector>

// The result starts as the number -1, so an untouched result shows.
inline RValue CallRegistered(const char* name, ZqObjectBase* self, ZqObjectBase* other, std::vector<RValue> args)
{
    int32_t id = -1;
    EXPECT_TRUE(Function_Find(name, id)) << name;
    const char* found = nullptr;
    TSLBuiltinFunction function = nullptr;
    int32_t argumentCount = 0;
    Function_GetEntry(id, found, function, argumentCount);
    RValue result;
    RValue_FromReal(&result, -1.0);
    if (function != nullptr)
        function(result, self, other, static_cast<int>(args.size()), args.data());
    return result;
}

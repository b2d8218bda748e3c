// Helpers for tests of the script-object runtime: a loaded variable table
// (so that script errors are thrown), plain structs and builtin functions.
#pragma once

#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/JS_Object.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

class ScriptObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
    }
};

// A new plain struct of the runtime (Object prototype, standard hooks).
inline TestValue NewStruct()
{
    TestValue t;
    JS_NewObject(&t.v);
    return t;
}

inline TestValue FunctionValue(TSLBuiltinFunction builtin, int32_t argc = 0, bool canConstruct = false)
{
    return Object(JS_NewBuiltinFunction(builtin, argc, canConstruct));
}

inline void SetMember(const TestValue& object, const char* name, const TestValue& value, uint32_t flags = 7)
{
    object.v.pObj->SetMemberValue(name, value.get(), flags);
}

// Calling data-structure builtins from tests, with every table emptied
// around each test.
#pragma once

#include "runtime/datastructures/DsBuiltin.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"
#include "tests/support/ValueTestSupport.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The result of builtin f called with the arguments (starting undefined).
inline TestValue CallDs(TSLBuiltinFunction f, std::initializer_list<TestValue> args)
{
    std::vector<RValue> raw;
    for (const TestValue& a : args)
        raw.push_back(a.v);
    raw.resize(raw.size() + 1); // a valid pointer even without arguments
    TestValue result = Undefined();
    f(result.v, nullptr, nullptr, static_cast<int>(args.size()), raw.data());
    return result;
}

// The number a builtin returned, or NaN when it returned no number.
inline double CallDsReal(TSLBuiltinFunction f, std::initializer_list<TestValue> args)
{
    TestValue r = CallDs(f, args);
    return RValue_GetKind(r.get()) == VALUE_REAL ? r->real : std::nan("");
}

// The builtin of a registration table by name.
inline TSLBuiltinFunction DsRow(const DsBuiltinRow* rows, int32_t count, const std::string& name)
{
    for (int32_t i = 0; i < count; ++i)
        if (name == rows[i].name)
            return rows[i].function;
    ADD_FAILURE() << "no builtin " << name;
    return nullptr;
}

class DsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DS_FreeAll();
        g_DsEpsilon = 0.00000001;
    }
    void TearDown() override
    {
        DS_FreeAll();
        g_DsEpsilon = 0.00000001;
    }
};

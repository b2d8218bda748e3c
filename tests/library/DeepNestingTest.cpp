// Values nested far deeper than real data, a million arrays or structs one
// inside another: the text and JSON writers and variable_clone stop at the
// nesting limit with an error that says so, array_equals compares any
// depth, and nothing runs the thread's own stack out.
#include "library/builtins/Builtins_Library.h"
#include "runner/registration/Code_RegistrationGroups.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/NestingLimit.h"
#include "tests/library/LibraryTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kDeep = 1000000;

const std::string kTooDeepForText =
    "Arrays and structs nested more than " + std::to_string(kValueNestingLimit) + " deep cannot be written as text";
const std::string kTooDeepForJson =
    "Arrays and structs nested more than " + std::to_string(kValueNestingLimit) + " deep cannot be written as JSON";
const std::string kTooDeepToClone = "variable_clone :: arrays and structs nested more than " +
                                    std::to_string(kValueNestingLimit) + " deep cannot be copied";

std::string TextResult(const char* name, std::initializer_list<TestValue> args)
{
    const TestValue result = CallBuiltin(name, args);
    return RValue_GetKind(result.get()) == VALUE_STRING ? RValue_GetStringText(result.get()) : "<not a string>";
}

class DeepNesting : public ::testing::Test
{
protected:
    void SetUp() override { Builtins_RegisterFile(); } // json_stringify

    // depth arrays, each holding the next as its one element, around innermost.
    TestValue Arrays(int depth, const TestValue& innermost)
    {
        TestValue value = innermost;
        for (int i = 0; i < depth; ++i)
            value = m_objects.Array({value});
        return value;
    }

    // The same made by array_create: arrays the collector owns, for values
    // that outlive the test (a copy that shares the arrays below its depth).
    static TestValue CollectedArrays(int depth, const TestValue& innermost)
    {
        TestValue value = innermost;
        for (int i = 0; i < depth; ++i)
            value = CallBuiltin("array_create", {Num(1), value});
        return value;
    }

    // depth structs, each holding the next as its member "inner", around the number 1.
    static TestValue Structs(int depth)
    {
        TestValue value = Num(1);
        for (int i = 0; i < depth; ++i)
        {
            TestValue outer;
            JS_NewObject(&outer.v);
            outer.v.pObj->SetMemberValue("inner", value.get(), 7);
            value = outer;
        }
        return value;
    }

    LibraryTable m_table;
    TestObjects m_objects;
};

TEST_F(DeepNesting, WritersAndCloningStopAtTheLimitWithAnError)
{
    const TestValue arrays = Arrays(kDeep, Num(1));
    const TestValue structs = Structs(kDeep);
    struct Case
    {
        const char* label;
        std::function<void()> call;
        const std::string& error;
    };
    const Case cases[] = {
        {"string of arrays", [&] { CallBuiltin("string", {arrays}); }, kTooDeepForText},
        {"string of structs", [&] { CallBuiltin("string", {structs}); }, kTooDeepForText},
        {"json_stringify of arrays", [&] { CallBuiltin("json_stringify", {arrays}); }, kTooDeepForJson},
        {"json_stringify of structs", [&] { CallBuiltin("json_stringify", {structs}); }, kTooDeepForJson},
        {"variable_clone of arrays", [&] { CallBuiltin("variable_clone", {arrays, Num(1e9)}); }, kTooDeepToClone},
        {"variable_clone of structs", [&] { CallBuiltin("variable_clone", {structs, Num(1e9)}); }, kTooDeepToClone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportedError(c.call), c.error) << c.label;
    // With errors silenced the writer gives what it wrote before the limit.
    g_ErrorsSilenced = 1;
    const std::string partial = TextResult("string", {arrays});
    g_ErrorsSilenced = 0;
    EXPECT_EQ(partial.rfind("[ [ [ ", 0), 0u) << partial.substr(0, 40);
}

TEST_F(DeepNesting, WellWithinTheLimitTheWritersAndCloningGiveTheirResults)
{
    constexpr int kDepth = 1000;
    const TestValue arrays = Arrays(kDepth, Num(7));
    std::string brackets;
    for (int i = 0; i < kDepth; ++i)
        brackets += "[ ";
    const std::string text = TextResult("string", {arrays});
    EXPECT_EQ(text.size(), 4u * kDepth + 1);
    EXPECT_EQ(text.substr(0, 2 * kDepth), brackets);
    const std::string json = TextResult("json_stringify", {arrays});
    EXPECT_EQ(json, std::string(kDepth, '[') + "7.0" + std::string(kDepth, ']'));
    const TestValue copy = CallBuiltin("variable_clone", {arrays, Num(1e9)});
    EXPECT_NE(copy->pArray, arrays->pArray);
    EXPECT_TRUE(CallBuiltin("array_equals", {arrays, copy})->real != 0);
    // The default depth copies 128 levels and shares what lies below.
    const TestValue deep = CollectedArrays(kDeep, Num(1));
    const TestValue shallow = CallBuiltin("variable_clone", {deep});
    ASSERT_EQ(RValue_GetKind(shallow.get()), VALUE_ARRAY);
    EXPECT_NE(shallow->pArray, deep->pArray);
    EXPECT_TRUE(CallBuiltin("array_equals", {deep, shallow})->real != 0);
}

TEST_F(DeepNesting, ArrayEqualsComparesAnyDepth)
{
    const TestValue a = Arrays(kDeep, Num(1));
    EXPECT_TRUE(CallBuiltin("array_equals", {a, Arrays(kDeep, Num(1))})->real != 0);
    EXPECT_FALSE(CallBuiltin("array_equals", {a, Arrays(kDeep, Num(2))})->real != 0);
    EXPECT_FALSE(CallBuiltin("array_equals", {a, Arrays(kDeep - 1, Num(1))})->real != 0);
    // Arrays that hold each other in a cycle compare without end: equal
    // where the cycle closes.
    TestValue first = m_objects.Array({Num(0)});
    TestValue second = m_objects.Array({first});
    RValue_Assign(first->pArray->ElementAt(0), second.get());
    TestValue third = m_objects.Array({Num(0)});
    TestValue fourth = m_objects.Array({third});
    RValue_Assign(third->pArray->ElementAt(0), fourth.get());
    EXPECT_TRUE(CallBuiltin("array_equals", {first, third})->real != 0);
}
} // namespace

/*
 * Checks how the argument getters turn a builtin's argument into a C++ value and what they do with
 * a kind they refuse. The fixture sets the builtin name that the error texts begin with. One table
 * pairs getters with refused values and exact messages; a further test silences the errors and
 * looks at the fallback results. The remaining tests cover accepted values: narrowing of numbers,
 * truth thresholds, text forms and objects.
 */
#include "runtime/code/ArgGetters.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/code/FrameTemp.h"

#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Each getter's error text for each kind it refuses.
struct WrongKindCase
{
    const char* getter;
    std::function<void(const RValue*)> call;
    // A function rather than a value, so that the argument is built only when its case runs.
    std::function<TestValue()> value;
    const char* message;
};

class ArgGetters : public ::testing::Test
{
protected:
    void SetUp() override { g_pCurrentBuiltinName = "my_builtin"; }
    // The name and the frame's temporaries are global state, so they are cleared for the next
    // test.
    void TearDown() override
    {
        g_pCurrentBuiltinName = nullptr;
        FrameTemp_Reset();
    }
};


TEST_F(ArgGetters, EachWrongKindReportsItsExactText)
{
    int dummy = 0;
    // Most getters are called with index 1 and report "argument 2", counting from one, but the
    // array and method texts print the index as it is. Int32 refuses even the numeric string "-5",
    // which the float getter converts in NumberConversions.
    const WrongKindCase cases[] = {
        {"Real", [](const RValue* a) { Arg_GetReal(a, 1); }, [] { return Str("x"); },
         "my_builtin argument 2 incorrect type (string) expecting a Number (ZqGR)"},
        {"Real", [](const RValue* a) { Arg_GetReal(a, 1); }, [&] { return Ptr(&dummy); },
         "my_builtin argument 2 incorrect type (ptr) expecting a Number (ZqGR)"},
        {"Real", [](const RValue* a) { Arg_GetReal(a, 1); }, [] { return Unset(); },
         "my_builtin argument 2 incorrect type (unknown) expecting a Number (ZqGR)"},
        {"Float", [](const RValue* a) { Arg_GetFloat(a, 1); }, [] { return Undefined(); },
         "my_builtin argument 2 incorrect type (undefined) expecting a Number (ZqGF)"},
        {"Int32", [](const RValue* a) { Arg_GetInt32(a, 1); }, [] { return Str("-5"); },
         "my_builtin argument 2 incorrect type (string) expecting a Number (ZqGI32)"},
        {"UInt32", [](const RValue* a) { Arg_GetUInt32(a, 1); }, [] { return Undefined(); },
         "my_builtin argument 2 incorrect type (undefined) expecting a Number (ZqGU32)"},
        {"Int64", [](const RValue* a) { Arg_GetInt64(a, 1); }, [] { return Str("abc"); },
         "my_builtin argument 2 incorrect type (string) expecting a Number"},
        {"Bool", [](const RValue* a) { Arg_GetBool(a, 1); }, [] { return Str("true"); },
         "my_builtin argument 2 incorrect type (string) expecting a Boolean (ZqGB)"},
        {"String", [](const RValue* a) { Arg_GetString(a, 1); }, [&] { return Ptr(&dummy); },
         "my_builtin argument 2 incorrect type (ptr) expecting a String (ZqGS)"},
        {"Pointer", [](const RValue* a) { Arg_GetPointer(a, 1); }, [] { return Num(1); },
         "my_builtin argument 2 incorrect type (number) expecting a Pointer"},
        {"PointerOrNumber", [](const RValue* a) { Arg_GetPointerOrNumber(a, 1); }, [] { return Bool(true); },
         "my_builtin argument 2 incorrect type (bool) expecting a Number or Pointer"},
        {"Struct", [](const RValue* a) { Arg_GetStruct(a, 1); }, [] { return Num(1); },
         "my_builtin argument 2 incorrect type (number) needs to be a struct"},
        {"Array", [](const RValue* a) { Arg_GetArray(a, 1, false); }, [] { return Num(1); },
         "my_builtin :: argument 1 is not an array"},
        {"Method", [](const RValue* a) { Arg_GetMethod(const_cast<RValue*>(a), 1, nullptr, nullptr); },
         [] { return Num(50000); }, "my_builtin :: argument 1 is neither a method or a function"},
    };
    for (const WrongKindCase& c : cases) {
        // The refused value sits at index 1 behind a plain number. The getter steps there from the
        // address of the first RValue, which works only while a TestValue is laid out as exactly
        // one RValue.
        TestValue args[2] = {Num(0), c.value()};
        EXPECT_EQ(ReportedError([&] { c.call(&args[0].v); }), c.message) << c.getter;
    }
}

TEST_F(ArgGetters, FallbacksWhenSilenced)
{
    TestValue args[1] = {Str("x")};
    // The starting values differ from the expected fallbacks, so a result that was never assigned
    // would show: 1 must become 0.0, 0 must become -1, and null must become an empty string.
    double real = 1;
    int64_t pointerOrNumber = 0;
    const char* text = nullptr;
    EXPECT_TRUE(RaisedWhileSilenced([&] { real = Arg_GetReal(&args[0].v, 0); }));
    EXPECT_EQ(real, 0.0);
    TestValue b[1] = {Bool(true)};
    EXPECT_TRUE(RaisedWhileSilenced([&] { pointerOrNumber = Arg_GetPointerOrNumber(&b[0].v, 0); }));
    EXPECT_EQ(pointerOrNumber, -1);
    TestValue p[1] = {Ptr(&real)};
    EXPECT_TRUE(RaisedWhileSilenced([&] { text = Arg_GetString(&p[0].v, 0); }));
    EXPECT_STREQ(text, "");
}

TEST_F(ArgGetters, NumberConversions)
{
    // Narrowing to 32 bits keeps the low bits: 4294967297 is 2^32 + 1 and gives 1, and 5e9 gives
    // 705032704. Fractions are cut toward zero, so -1.9 gives -1, and -1.0 read as unsigned has
    // all bits set.
    TestValue v[] = {Str("12"), Num(4294967297.0), Num(-1.9), Str("-5"), Int64(0x100000002LL), Num(-1.0), Num(5e9)};
    EXPECT_EQ(Arg_GetReal(&v[0].v, 0), 12.0);
    EXPECT_EQ(Arg_GetInt32(&v[1].v, 0), 1);
    EXPECT_EQ(Arg_GetInt32(&v[2].v, 0), -1);
    EXPECT_EQ(Arg_GetFloat(&v[3].v, 0), -5.0f);
    EXPECT_EQ(Arg_GetInt32(&v[4].v, 0), 2);
    EXPECT_EQ(Arg_GetInt64(&v[4].v, 0), 0x100000002LL);
    EXPECT_EQ(Arg_GetUInt32(&v[5].v, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Arg_GetUInt32(&v[6].v, 0), static_cast<uint32_t>(5000000000LL));
    // The number is odd and above 2^53, so a double could not hold it; the exact result shows that
    // the digits are not read by way of one.
    TestValue big[] = {Str("12345678901234567")};
    EXPECT_EQ(Arg_GetInt64(&big[0].v, 0), 12345678901234567LL);
}

TEST_F(ArgGetters, BoolThresholds)
{
    // A real must be above 0.5 to be true, so 0.5 itself is false. A bool carrying 0.3 is not held
    // to that threshold, and undefined reads as false without an error.
    TestValue v[] = {Num(0.5), Num(0.6), BoolPayload(0.3), Int32(0), Int64(2), Undefined()};
    EXPECT_FALSE(Arg_GetBool(&v[0].v, 0));
    EXPECT_TRUE(Arg_GetBool(&v[1].v, 0));
    EXPECT_TRUE(Arg_GetBool(&v[2].v, 0));
    EXPECT_FALSE(Arg_GetBool(&v[3].v, 0));
    EXPECT_TRUE(Arg_GetBool(&v[4].v, 0));
    EXPECT_FALSE(Arg_GetBool(&v[5].v, 0));
}

TEST_F(ArgGetters, StringsInPlaceAndTextFormsInScratch)
{
    TestValue v[] = {Str("hello"), Num(2.5), Undefined(), NullRecordString()};
    EXPECT_EQ(Arg_GetString(&v[0].v, 0), RValue_GetStringText(&v[0].v)); // not copied
    // Reals with a fraction come out with two decimals.
    EXPECT_STREQ(Arg_GetString(&v[1].v, 0), "2.50");
    EXPECT_STREQ(Arg_GetString(&v[2].v, 0), "undefined");
    // A string without a record reads as empty text, so the caller does not get a null pointer.
    EXPECT_STREQ(Arg_GetString(&v[3].v, 0), "");
}

TEST_F(ArgGetters, StructsAndMethods)
{
    auto* method = new CScriptRef();
    TestValue v[] = {Object(method)};
    // The result is the argument's own RValue, not the object in it, and both trailing pointers
    // may be null.
    EXPECT_EQ(Arg_GetMethod(&v[0].v, 0, nullptr, nullptr), &v[0].v);
    EXPECT_EQ(Arg_GetStruct(&v[0].v, 0), method); // any non-instance object
    delete method;
}

} // namespace

/*
 * Pins down how script values turn into numbers, text, 32-bit integers and booleans, and how they
 * compare, using tables of inputs beside their expected results. Small wrappers call a function
 * that writes through an out-parameter, expect its status to be 0 and hand back the result, so a
 * row needs just its input and its answer.
 */
#include "runtime/code/JS_Conversion.h"
#include "runtime/code/JS_Equality.h"
#include "runtime/code/JS_Operators.h"
#include "tests/support/ScriptObjectTestSupport.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TestValue Null() { return Raw(VALUE_NULL, 0); }

// A status other than 0 is recorded as a failure without stopping the test, so the caller still
// gets whatever the output holds.
TestValue ToNumber(const TestValue& v, bool preferInt64 = false)
{
    TestValue out;
    EXPECT_EQ(JS_ToNumber(&out.v, v.get(), preferInt64), 0);
    return out;
}

// The text is copied into the returned string before the local value that holds it is destroyed.
std::string ToText(const TestValue& v)
{
    TestValue out;
    EXPECT_EQ(JS_ToString(&out.v, v.get()), 0);
    return RValue_GetStringText(out.get());
}

bool Loose(const TestValue& a, const TestValue& b)
{
    TestValue out;
    EXPECT_EQ(JS_LooseEquals(&out.v, a.get(), b.get()), 0);
    return out.v.real != 0.0;
}

class JSConversion : public ScriptObjectTest
{
};
} // namespace

TEST_F(JSConversion, ToNumberFollowsTheTextAndKindRules)
{
    // White space around a number is dropped, including the no-break space C2 A0, and blank text
    // counts as 0. That literal is split because the 5 would otherwise be read as one more digit
    // of the hex escape. A sign before 0x gives NaN. 0xFFFFFFFF is 4294967295, above the signed
    // 32-bit limit of 2147483647, and is expected as an int64.
    struct Row
    {
        TestValue value;
        TestValue expected;
    } rows[] = {
        {Str("0x10"), Num(16)},
        {Str("0X1f"), Num(31)},
        {Str("0x"), Num(kNaN)},
        {Str("0xFFFFFFFF"), Int64(4294967295LL)},
        {Str("  12\t\n"), Num(12)},
        {Str("\xC2\xA0" "5"), Num(5)},
        {Str("1e3"), Num(1000)},
        {Str("-.5"), Num(-0.5)},
        {Str(""), Num(0)},
        {Str("   "), Num(0)},
        {Str("Infinity"), Num(kInf)},
        {Str("+Infinity"), Num(kInf)},
        {Str("-Infinity"), Num(-kInf)},
        {Str("12abc"), Num(kNaN)},
        {Str("abc"), Num(kNaN)},
        {Str("-inf"), Num(kNaN)},
        {Str("-0x10"), Num(kNaN)},
        {Undefined(), Num(0)},
        {Null(), Num(0)},
        {Bool(true), Num(1)},
        {Int32(-7), Num(-7)},
        {Int64(1LL << 40), Num(static_cast<double>(1LL << 40))},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(SameValue(ToNumber(row.value).get(), row.expected.get())) << RValue_GetKind(row.value.get());
    // The flag changes the kind of the result: the same text gave a real 16 in the table.
    EXPECT_TRUE(SameValue(ToNumber(Str("0x10"), true).get(), Int64(16).get()));
}

TEST_F(JSConversion, ToStringUsesTheShortestNumberText)
{
    TestValue s = NewStruct();
    SetMember(s, "a", Num(1));
    struct Row
    {
        TestValue value;
        const char* text;
    } rows[] = {
        {Num(0.1), "0.1"},   {Num(1e21), "1e+21"},   {Num(-0.0), "0"},        {Num(kNaN), "NaN"},
        {Num(-kInf), "-Infinity"}, {Int32(42), "42"}, {Bool(true), "true"},    {Bool(false), "false"},
        {Null(), "null"},    {Undefined(), "undefined"}, {Str("x"), "x"},      {s, "{ a : 1 }"},
        {Raw(VALUE_VEC3, 0), "[[unknown]]"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ToText(row.value), row.text);
}

TEST_F(JSConversion, Int32AndUint32WrapModulo2To32)
{
    // 4294967297 is 2^32 + 1 and wraps to 1. The fraction is cut toward zero before wrapping, so
    // -3.7 becomes -3, which as unsigned is 4294967296 - 3 = 4294967293.
    struct Row
    {
        double in;
        double int32;
        double uint32;
    } rows[] = {
        {4294967297.0, 1, 1},
        {-1.0, -1, 4294967295.0},
        {2147483648.0, -2147483648.0, 2147483648.0},
        {-3.7, -3, 4294967293.0},
        {kNaN, 0, 0},
        {kInf, 0, 0},
        {-0.3, 0, 0},
    };
    for (const Row& row : rows)
    {
        TestValue i;
        TestValue u;
        EXPECT_EQ(JS_ToInt32(&i.v, Num(row.in).get()), 0);
        EXPECT_EQ(JS_ToUint32(&u.v, Num(row.in).get()), 0);
        EXPECT_EQ(i.v.real, row.int32) << row.in;
        EXPECT_EQ(u.v.real, row.uint32) << row.in;
        // Cutting -0.3 toward zero could leave -0, which compares equal to 0, so the sign bit is
        // tested as well when 0 is expected.
        EXPECT_TRUE(row.int32 != 0 || !std::signbit(i.v.real)) << row.in;
    }
}

TEST_F(JSConversion, ToBooleanByKind)
{
    EXPECT_FALSE(JS_ToBoolean(Num(0).get()));
    EXPECT_FALSE(JS_ToBoolean(Num(kNaN).get()));
    EXPECT_TRUE(JS_ToBoolean(Num(-2).get()));
    EXPECT_FALSE(JS_ToBoolean(Str("").get()));
    // Text is judged by whether it is empty, not by its number: "0" is true although it converts
    // to 0.
    EXPECT_TRUE(JS_ToBoolean(Str("0").get()));
    EXPECT_TRUE(JS_ToBoolean(NewStruct().get()));
    EXPECT_FALSE(JS_ToBoolean(Undefined().get()));
    EXPECT_FALSE(JS_ToBoolean(Null().get()));
    EXPECT_EQ(ReportedError([] { JS_ToBoolean(Unset().get()); }), "unhandled type (16777215) for JS_ToBoolean");
}

TEST_F(JSConversion, TypeOfNamesEveryKind)
{
    struct Row
    {
        TestValue value;
        const char* name;
    } rows[] = {
        {Num(1), "number"},      {Int32(1), "number"},       {Int64(1), "number"},
        {Ref(1), "number"},      {Str("s"), "string"},       {Undefined(), "undefined"},
        {Unset(), "undefined"},  {NewStruct(), "object"},    {Null(), "object"},
        {Bool(true), "boolean"}, {Raw(VALUE_PTR, 0), "[[unknown]]"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(JS_TypeOf(row.value.get()), row.name);
    EXPECT_STREQ(JS_TypeOf(FunctionValue(nullptr).get()), "function");
}

TEST_F(JSConversion, LooseEqualityConvertsAcrossKinds)
{
    TestValue s = NewStruct();
    TestValue t = NewStruct();
    // Null and undefined equal each other but not 0, even though both convert to 0. Text beside a
    // number is converted first, so "x" becomes NaN and matches nothing. Two structs match by
    // identity, while a struct beside text is compared through its own text.
    struct Row
    {
        TestValue a;
        TestValue b;
        bool equal;
    } rows[] = {
        {Num(0), Num(-0.0), true},      {Str("1"), Num(1), true},     {Num(1), Str("1.0"), true},
        {Num(kNaN), Num(kNaN), false},  {Undefined(), Null(), true},  {Null(), Undefined(), true},
        {Bool(true), Num(1), true},     {Num(0), Bool(false), true},  {Str("abc"), Str("abc"), true},
        {Str("a"), Str("b"), false},    {s, s, true},                 {s, t, false},
        {s, Str("{  }"), true},         {Num(1), Int32(1), false},    {Undefined(), Num(0), false},
        {Null(), Num(0), false},        {Str("x"), Num(kNaN), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Loose(row.a, row.b), row.equal)
            << RValue_GetKind(row.a.get()) << " == " << RValue_GetKind(row.b.get());
}

TEST_F(JSConversion, StrictEqualityAndSameValue)
{
    EXPECT_TRUE(JS_StrictEquals(Num(1).get(), Int32(1).get()));
    EXPECT_TRUE(JS_StrictEquals(Num(0).get(), Num(-0.0).get()));
    EXPECT_FALSE(JS_StrictEquals(Num(kNaN).get(), Num(kNaN).get()));
    EXPECT_FALSE(JS_StrictEquals(Str("1").get(), Num(1).get()));
    EXPECT_FALSE(JS_StrictEquals(Int32(1).get(), Int32(1).get()));
    EXPECT_TRUE(JS_StrictEquals(Null().get(), Null().get()));

    EXPECT_FALSE(JS_SameValue(Num(1).get(), Int32(1).get()));
    EXPECT_TRUE(JS_SameValue(Int32(3).get(), Int32(3).get()));
    EXPECT_TRUE(JS_SameValue(Str("q").get(), Str("q").get()));
    EXPECT_FALSE(JS_SameValue(Bool(true).get(), Bool(true).get()));
}

TEST_F(JSConversion, LessThanComparesTextByCodePointAndNumbersNumerically)
{
    // Two texts compare character by character, so "10" comes before "9", but a number on one side
    // makes the comparison numeric, and 10 < 9 is false. NaN gives undefined. C3 A9 is U+00E9,
    // 233, which lies above z at 122.
    struct Row
    {
        TestValue a;
        TestValue b;
        int expected; // 1 true, 0 false, -1 undefined
    } rows[] = {
        {Str("a"), Str("b"), 1},  {Str("ab"), Str("a"), 0},   {Str("a"), Str("ab"), 1},
        {Str("10"), Str("9"), 1}, {Num(10), Str("9"), 0},     {Num(2), Num(10), 1},
        {Num(1), Num(kNaN), -1},  {Num(-kInf), Num(-1e308), 1}, {Num(0), Num(-0.0), 0},
        {Str("\xC3\xA9"), Str("z"), 0},
    };
    for (const Row& row : rows)
    {
        TestValue out;
        EXPECT_EQ(JS_LessThan(&out.v, row.a.get(), row.b.get(), true), 0);
        const int got = RValue_GetKind(out.get()) == VALUE_UNDEFINED ? -1 : (out.v.real != 0.0 ? 1 : 0);
        EXPECT_EQ(got, row.expected);
    }
}

TEST_F(JSConversion, Utf8DecodingReadsOneToFourBytes)
{
    // The decoder moves the pointer past what it read, so the calls below depend on their order.
    // The three bytes E2 82 AC give 0x2000 + 0x80 + 0x2C = 0x20AC.
    const char* text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf8_DecodeNext(&text), 0x61u);
    EXPECT_EQ(Utf8_DecodeNext(&text), 0xE9u);
    EXPECT_EQ(Utf8_DecodeNext(&text), 0x20ACu);
    EXPECT_EQ(Utf8_DecodeNext(&text), 0x1F600u);
    EXPECT_EQ(*text, '\0');
    // A lead byte cut short by the terminator stops there.
    const char* cut = "\xE2";
    Utf8_DecodeNext(&cut);
    EXPECT_EQ(*cut, '\0');
}

/*
 * Pins down how a tagged runtime value turns into bool, int32, int64, double and a pointer-sized
 * integer, and how text parsing, hashing and kind names behave next to that. The conversion tests
 * are tables of labelled rows handed to RunConversions, which calls the converter with errors
 * reported and, for a row that names a message, again with the error silenced. Such a row fixes
 * both the message and the value a caller receives when the error does not stop it. Arrays come
 * from a TestObjects declared before the table, so it outlives the rows using them.
 */
#include "runtime/code/StringParse.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/ZqObjectBase.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A row that omits error leaves it null, which marks a conversion that must succeed without a
// report.
template <typename T>
struct ConversionCase
{
    const char* label;
    TestValue value;
    T expected; // also the fallback after a silenced error
    const char* error = nullptr;
};

// T has to be named at the call, as in RunConversions<bool>, because it cannot be deduced from a
// nested braced list; Convert is deduced from the function passed.
template <typename T, typename Convert>
void RunConversions(const std::vector<ConversionCase<T>>& cases, Convert convert)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        T result{};
        // An empty string from ReportedError stands for no error, so a row without a message also
        // fails if something is reported.
        EXPECT_EQ(ReportedError([&] { result = convert(c.value.get()); }), c.error ? c.error : "");
        if (c.error == nullptr)
            EXPECT_EQ(result, c.expected);
        else
        {
            // The converter runs a second time because result is not checked after a reported
            // error; only the silenced run shows the fallback.
            EXPECT_TRUE(RaisedWhileSilenced([&] { result = convert(c.value.get()); }));
            EXPECT_EQ(result, c.expected);
        }
    }
}

// The cut for numbers lies just above one half: 0.5 gives false and 0.51 true. Numeric text agrees
// with it, "0.2" being false and "2" true.
TEST(ValueConversion, ToBool)
{
    TestObjects objects;
    ZqObjectBase object(0, VALUE_UNSET);
    RunConversions<bool>({
        {"0.5", Num(0.5), false},
        {"0.51", Num(0.51), true},
        {"bool payload", BoolPayload(1), true},
        {"TRUE", Str("TRUE"), true},
        {"false", Str("false"), false},
        {"2", Str("2"), true},
        {"0.2", Str("0.2"), false},
        {"yes", Str("yes"), false, "unable to convert string \"yes\" to bool"},
        {"ptr", Ptr(&object), true},
        {"null ptr", Ptr(nullptr), false},
        {"struct", Object(&object), true},
        {"int32", Int32(1), true},
        {"int32 0", Int32(0), false},
        {"ref", Ref(-1), false},
        {"int64", Int64(1LL << 40), true},
        {"undefined", Undefined(), false},
        {"array", objects.Array({}), false, "bool argument is array"},
        {"unset", Unset(), false, "bool argument is unset"},
        {"null kind", Raw(VALUE_NULL, 0), false, "bool argument incorrect type 12"},
    }, RValue_ToBool);
}

// Numbers lose their fraction towards zero, so -3.9 gives -3. The positive 3e9 and NaN both yield
// INT32_MIN, whereas text beyond the range stops at INT32_MAX. Wider payloads keep their low 32
// bits: 0x1FFFFFFFF leaves 0xFFFFFFFF, which is -1.
TEST(ValueConversion, ToInt32)
{
    TestObjects objects;
    RunConversions<int32_t>({
        {"3.9", Num(3.9), 3},
        {"-3.9", Num(-3.9), -3},
        {"beyond the range", Num(3e9), INT32_MIN},
        {"NaN", Num(kNaN), INT32_MIN},
        {"bool", Bool(true), 1},
        {"0b101", Str("0b101"), 5},
        {"0x10 reads its leading 0", Str("0x10"), 0},
        {"leading blanks and sign", Str("  -42xyz"), -42},
        {"text beyond the range saturates", Str("99999999999"), INT32_MAX},
        {"bad text", Str("abc"), 0, "unable to convert string \"abc\" to integer"},
        {"ptr low bits", Raw(VALUE_PTR, 0x100000007LL), 7},
        {"int64 low bits", Int64(0x1FFFFFFFFLL), -1},
        {"ref", Ref(12), 12},
        {"undefined", Undefined(), 0, "I32 argument is undefined"},
        {"array", objects.Array({}), 0, "I32 argument is array"},
        {"unset", Unset(), 0, "I32 argument is unset"},
        {"vec3", Raw(VALUE_VEC3, 0), 0, "I32 argument incorrect type 4"},
    }, RValue_ToInt32);
}

// Unlike in the int32 conversion, infinities stop at the nearest limit and NaN gives 0. Messages
// are compared to the letter, and the array row expects the prefix INT64 where undefined and unset
// expect I64.
TEST(ValueConversion, ToInt64)
{
    TestObjects objects;
    RunConversions<int64_t>({
        {"+infinity", Num(kInf), INT64_MAX},
        {"-infinity", Num(-kInf), INT64_MIN},
        {"NaN", Num(kNaN), 0},
        {"-2.5", Num(-2.5), -2},
        {"big", Num(1e18), 1000000000000000000LL},
        {"text", Str("-9000000000"), -9000000000LL},
        {"binary text", Str("0b11"), 3},
        {"bad text", Str("z"), 0, "unable to convert string \"z\" to int64"},
        {"int32 widens with sign", Int32(-5), -5},
        {"ref widens", Ref(7), 7},
        {"ptr", Raw(VALUE_PTR, 0x123456789LL), 0x123456789LL},
        {"array", objects.Array({}), 0, "INT64 argument is array"},
        {"undefined", Undefined(), 0, "I64 argument is undefined"},
        {"unset", Unset(), 0, "I64 argument is unset"},
        {"iterator", Raw(VALUE_ITERATOR, 0), 0, "I64 argument incorrect type 14"},
    }, RValue_ToInt64);
}

// 1LL << 53 ends the range in which a double holds every integer exactly, so the int64 row can
// demand an exact result.
TEST(ValueConversion, ToReal)
{
    TestObjects objects;
    RunConversions<double>({
        {"number", Num(2.5), 2.5},
        {"bool", Bool(true), 1.0},
        {"text", Str("1.5e3"), 1500.0},
        {"ref text", Str("ref 12"), 12.0},
        {"binary text", Str("0b110"), 6.0},
        {"bad text", Str("twelve"), 0.0, "unable to convert string \"twelve\" to number"},
        {"int32", Int32(-3), -3.0},
        {"ref", Ref(4), 4.0},
        {"int64", Int64(1LL << 53), 9007199254740992.0},
        {"array", objects.Array({}), 0.0, "REAL argument incorrect type array"},
        {"ptr", Ptr(nullptr), 0.0, "REAL argument incorrect type ptr"},
        {"undefined", Undefined(), 0.0, "REAL argument incorrect type undefined"},
        {"unset", Unset(), 0.0, "REAL argument is unset"},
    }, RValue_ToReal);
    EXPECT_EQ(RValue_Real(Num(4).get()), 4.0);
    EXPECT_EQ(RValue_Real(Int32(4).get()), 4.0);
}

// Text is read as hexadecimal here, with or without 0x: "ff" gives 255. Text that cannot be read
// gives 0 with no error, unlike in the numeric conversions above.
TEST(ValueConversion, ToPointer)
{
    TestObjects objects;
    const TestValue array = objects.Array({});
    RunConversions<int64_t>({
        {"number", Num(1234.9), 1234},
        {"hex text", Str("ff"), 255},
        {"hex text with prefix", Str("0x1A"), 26},
        {"unparsable text", Str("zz"), 0},
        {"array payload", array, array->v64},
        {"int32 widens", Int32(-1), -1},
        {"int64", Int64(77), 77},
        {"undefined", Undefined(), 0, "PTR argument is undefined"},
        {"unset", Unset(), 0, "PTR argument is unset"},
        {"null kind", Raw(VALUE_NULL, 0), 0, "PTR argument incorrect type 12"},
    }, RValue_ToPointer);
}

TEST(ValueConversion, StructConvertsThroughToNumber)
{
    ZqObjectBase object(0, VALUE_UNSET);
    const TestValue s = Object(&object);
    // Without a primitive conversion a struct reads as NaN.
    EXPECT_TRUE(std::isnan(RValue_ToReal(s.get())));
    // The NaN then follows the integer rules for numbers: 0 for int64 and INT32_MIN for int32.
    EXPECT_EQ(RValue_ToInt64(s.get()), 0);
    EXPECT_EQ(RValue_ToInt32(s.get()), INT32_MIN);
}

TEST(ValueConversion, TextParsing)
{
    double d = 0;
    EXPECT_TRUE(String_ParseReal("  12.5abc", &d));
    EXPECT_EQ(d, 12.5);
    // A prefix with nothing readable after it fails: "0b" is not taken as its leading 0.
    EXPECT_FALSE(String_ParseReal("", &d));
    EXPECT_FALSE(String_ParseReal("ref x", &d));
    EXPECT_FALSE(String_ParseReal("0b", &d));
    int32_t i = 0;
    EXPECT_TRUE(String_ParseInt32("+17", &i));
    EXPECT_EQ(i, 17);
    EXPECT_FALSE(String_ParseInt32("-", &i));
    int64_t l = 0;
    EXPECT_TRUE(String_ParseInt64("0b1111111111111111111111111111111111111111", &l));
    EXPECT_EQ(l, (1LL << 40) - 1);
    bool b = false;
    EXPECT_TRUE(String_ParseBool("FaLsE", &b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(String_ParseBool("on", &b));

    bool failed = false;
    EXPECT_EQ(String_ToReal("3", true, &failed), 3.0);
    EXPECT_FALSE(failed);
    // With false as the second argument nothing is reported, and the failure reaches the caller
    // through the flag alone.
    EXPECT_EQ(ReportedError([&] { String_ToReal("q", false, &failed); }), "");
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReportedError([&] { String_ToReal("q", true, &failed); }), "unable to convert string \"q\" to float");
    EXPECT_EQ(ReportedError([&] { String_ToInt64("q", true, &failed); }), "unable to convert string \"q\" to int64");
    EXPECT_EQ(ReportedError([&] { String_ToBool("q", true, &failed); }), "unable to convert string \"q\" to bool");
}

// Numbers hash to their truncated integer and int64 to its low 32 bits, so 0x500000007 gives 7. An
// array hashes by the address of its element storage, not by its contents.
TEST(ValueConversion, Hash)
{
    TestObjects objects;
    const TestValue array = objects.Array({Num(1)});
    EXPECT_EQ(RValue_GetHash(Num(3.7).get()), 3u);
    EXPECT_EQ(RValue_GetHash(Num(-2.2).get()), static_cast<uint32_t>(-2));
    EXPECT_EQ(RValue_GetHash(Str("123456789").get()), 0x340BC6D9u);
    EXPECT_EQ(RValue_GetHash(NullRecordString().get()), 0u);
    EXPECT_EQ(RValue_GetHash(NullTextString().get()), 0xFFFFFFFFu);
    EXPECT_EQ(RValue_GetHash(array.get()),
              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(array->pArray->m_pElements)));
    EXPECT_EQ(RValue_GetHash(Raw(VALUE_ARRAY, 0).get()), 0u);
    EXPECT_EQ(RValue_GetHash(Undefined().get()), 1u);
    EXPECT_EQ(RValue_GetHash(Int64(0x500000007LL).get()), 7u);
    EXPECT_EQ(ReportedError([] { RValue_GetHash(Unset().get()); }), "HASH argument is unset");
}

TEST(ValueConversion, KindNames)
{
    ZqObjectBase plain(0, VALUE_UNSET);
    ZqObjectBase method(0, VALUE_UNSET);
    method.m_objectKind = OBJECT_KIND_SCRIPTREF;
    const std::vector<std::pair<uint32_t, const char*>> names = {
        {VALUE_REAL, "number"}, {VALUE_STRING, "string"}, {VALUE_ARRAY, "array"}, {VALUE_PTR, "ptr"},
        {VALUE_VEC3, "vec3"}, {VALUE_UNDEFINED, "undefined"}, {VALUE_INT32, "int32"}, {VALUE_VEC4, "vec4"},
        {VALUE_VEC44, "vec44"}, {VALUE_INT64, "int64"}, {VALUE_ACCESSOR, "accessor"}, {VALUE_NULL, "null"},
        {VALUE_BOOL, "bool"}, {VALUE_ITERATOR, "iterator"}, {VALUE_REF, "ref"}, {VALUE_UNSET, "unknown"},
        {16, "unknown"},
    };
    // The payload is 0 throughout, so the name has to come from the kind alone. An object's name
    // depends on the object itself, hence the two separate checks below.
    for (const auto& [kind, name] : names)
        EXPECT_STREQ(RValue_KindName(Raw(kind, 0).get()), name) << kind;
    EXPECT_STREQ(RValue_KindName(Object(&plain).get()), "struct");
    EXPECT_STREQ(RValue_KindName(Object(&method).get()), "method");
}
} // namespace

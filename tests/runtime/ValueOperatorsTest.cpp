/*
 * Exercises the arithmetic operators on runtime values: in-place forms that change their left
 * operand, two-operand forms that write to separate storage, and forms taking a native constant.
 * Tables give the operands, the expected value and, where the operator must refuse, the exact
 * message; RunCases drives those for the in-place binary operators, and the others have their own
 * loops because their calls differ. The later tests check bit-for-bit agreement of the inline
 * number paths with the general forms, the left operand after a silenced error, and a string added
 * to itself.
 */
#include "runtime/code/ValueOperators.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
using InPlace = RValue* (*)(RValue*, const RValue*);

struct OperatorCase
{
    const char* label;
    InPlace op;
    TestValue left;
    TestValue right;
    TestValue expected; // ignored when error is set
    const char* error = nullptr;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

void RunCases(const std::vector<OperatorCase>& cases)
{
    for (const OperatorCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The operator writes into its left operand, so it works on a copy and the row stays as
        // declared.
        TestValue left = c.left;
        const std::string error = ReportedError([&] { c.op(left.get(), c.right.get()); });
        if (c.error != nullptr)
            EXPECT_EQ(error, c.error);
        else
        {
            // A value can be right although an error was raised, so success also requires an empty
            // report.
            EXPECT_EQ(error, "");
            EXPECT_TRUE(SameValue(left.get(), c.expected.get()));
        }
    }
}

// The left operand's kind sets the rules. A number or integer on the left converts numeric text,
// so 1 + "2" is 3, while a string on the left refuses a number. An integer gives way to a wider
// operand: int32 + int64 is int64, and int32 + number is a number. A bool keeps its kind but holds
// the sum as payload, so true + 1 is a bool holding 2. Integer overflow wraps, INT32_MAX + 1
// giving INT32_MIN.
TEST(ValueOperators, AddAssign)
{
    TestObjects objects;
    RunCases({
        {"number + number", RValue_AddAssign, Num(1.5), Num(2), Num(3.5)},
        {"number + int32", RValue_AddAssign, Num(1), Int32(2), Num(3)},
        {"number + int64", RValue_AddAssign, Num(1), Int64(2), Num(3)},
        {"number + bool", RValue_AddAssign, Num(1), Bool(true), Num(2)},
        {"number + numeric string", RValue_AddAssign, Num(1), Str("2"), Num(3)},
        {"number + undefined", RValue_AddAssign, Num(1), Undefined(), {}, "REAL argument incorrect type undefined"},
        {"bool + number stays bool", RValue_AddAssign, Bool(true), Num(1), BoolPayload(2)},
        {"string + string", RValue_AddAssign, Str("ab"), Str("cd"), Str("abcd")},
        {"string + number", RValue_AddAssign, Str("ab"), Num(1), {}, "unable to add a number to string"},
        {"int32 + number", RValue_AddAssign, Int32(2), Num(0.5), Num(2.5)},
        {"int32 + int64", RValue_AddAssign, Int32(2), Int64(3), Int64(5)},
        {"int32 + int32", RValue_AddAssign, Int32(2), Int32(3), Int32(5)},
        {"int32 + int32 wraps", RValue_AddAssign, Int32(INT32_MAX), Int32(1), Int32(INT32_MIN)},
        {"int32 + bool", RValue_AddAssign, Int32(2), Bool(true), Int32(3)},
        {"int32 + string", RValue_AddAssign, Int32(2), Str("3"), Int32(5)},
        {"int64 + number", RValue_AddAssign, Int64(2), Num(0.5), Num(2.5)},
        {"int64 + int32", RValue_AddAssign, Int64(2), Int32(3), Int64(5)},
        {"int64 + string", RValue_AddAssign, Int64(2), Str("4"), Int64(6)},
        {"int64 + int64 wraps", RValue_AddAssign, Int64(INT64_MAX), Int64(1), Int64(INT64_MIN)},
        {"undefined + number", RValue_AddAssign, Undefined(), Num(1), {},
         "invalid type for += lhs=undefined (type=5), rhs=1 (type=0)"},
        {"ptr + number", RValue_AddAssign, Ptr(nullptr), Num(1), {}, "invalid type for += lhs=null (type=3), rhs=1 (type=0)"},
        {"array + string", RValue_AddAssign, objects.Array({Num(1), Str("s")}), Str("t"), {},
         "invalid type for += lhs=[ 1,\"s\" ] (type=2), rhs=t (type=1)"},
    });
}

// The constant arrives as a native int or double, not as a runtime value, yet the messages still
// describe a right-hand side: an int constant is shown as a number, type 0, and 2.5 is printed as
// 2.50.
TEST(ValueOperators, AddAssignConstants)
{
    struct Case
    {
        const char* label;
        TestValue left;
        std::function<void(RValue*)> op;
        TestValue expected;
        const char* error = nullptr;
    };
    // Kinds follow the += rules for values: int32 += int stays int32 and wraps, while int32 +=
    // real becomes a number. For an unset left operand the report is the one about a STRING
    // argument, not the += text.
    const std::vector<Case> cases = {
        {"number += int", Num(1), [](RValue* v) { RValue_AddAssignInt(v, 2); }, Num(3)},
        {"bool += int stays bool", Bool(true), [](RValue* v) { RValue_AddAssignInt(v, 1); }, BoolPayload(2)},
        {"string += int", Str("a"), [](RValue* v) { RValue_AddAssignInt(v, 1); }, {}, "unable to add a number to string"},
        {"int32 += int wraps", Int32(INT32_MAX), [](RValue* v) { RValue_AddAssignInt(v, 1); }, Int32(INT32_MIN)},
        {"int64 += int", Int64(5), [](RValue* v) { RValue_AddAssignInt(v, -2); }, Int64(3)},
        {"undefined += int", Undefined(), [](RValue* v) { RValue_AddAssignInt(v, 2); }, {},
         "invalid type for += lhs=undefined (type=5), rhs=2 (type=0)"},
        {"number += real", Num(1), [](RValue* v) { RValue_AddAssignReal(v, 0.25); }, Num(1.25)},
        {"bool += real stays bool", Bool(false), [](RValue* v) { RValue_AddAssignReal(v, 0.5); }, BoolPayload(0.5)},
        {"string += real", Str("a"), [](RValue* v) { RValue_AddAssignReal(v, 1); }, {}, "unable to add a number to string"},
        {"int32 += real", Int32(2), [](RValue* v) { RValue_AddAssignReal(v, 0.5); }, Num(2.5)},
        {"int64 += real", Int64(2), [](RValue* v) { RValue_AddAssignReal(v, 0.5); }, Num(2.5)},
        {"unset += real", Unset(), [](RValue* v) { RValue_AddAssignReal(v, 2.5); }, {}, "STRING argument is unset"},
        {"ref += real", Ref(4), [](RValue* v) { RValue_AddAssignReal(v, 2.5); }, {},
         "invalid type for += lhs=ref 4 (type=15), rhs=2.50 (type=0)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestValue v = c.left;
        const std::string error = ReportedError([&] { c.op(v.get()); });
        if (c.error != nullptr)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_TRUE(SameValue(v.get(), c.expected.get()));
    }
}

// Unlike with +=, a string on the left is read as a number: "5" - 2 gives the number 3, and "x" is
// refused as unconvertible. Text to the right of an int32 is converted to an integer, so 5 - "2"
// stays an int32 3.
TEST(ValueOperators, SubAssign)
{
    RunCases({
        {"number - number", RValue_SubAssign, Num(5), Num(2), Num(3)},
        {"bool - number stays bool", RValue_SubAssign, Bool(true), Num(1), BoolPayload(0)},
        {"number - string", RValue_SubAssign, Num(5), Str("1.5"), Num(3.5)},
        {"string - number", RValue_SubAssign, Str("5"), Num(2), Num(3)},
        {"bad string - number", RValue_SubAssign, Str("x"), Num(1), {}, "unable to convert string \"x\" to number"},
        {"int32 - number", RValue_SubAssign, Int32(5), Num(0.5), Num(4.5)},
        {"int32 - int64", RValue_SubAssign, Int32(5), Int64(2), Int64(3)},
        {"int32 - int32 wraps", RValue_SubAssign, Int32(INT32_MIN), Int32(1), Int32(INT32_MAX)},
        {"int32 - string", RValue_SubAssign, Int32(5), Str("2"), Int32(3)},
        {"int64 - number", RValue_SubAssign, Int64(5), Num(0.5), Num(4.5)},
        {"int64 - int32", RValue_SubAssign, Int64(5), Int32(2), Int64(3)},
        {"undefined - number", RValue_SubAssign, Undefined(), Num(1), {},
         "invalid type for -= lhs=undefined (type=5), rhs=1 (type=0)"},
    });
}

// With a string on the right, the left side is a repeat count; zero and negative counts give the
// empty string, and a string on the left is refused. Length has a limit: 1e9 copies of 8 bytes
// would need 8,000,000,000 bytes. The count must not be narrowed before that check, since 1e10 cut
// to 32 bits would be 1410065408. An empty string passes at 1e9 copies because the result is still
// empty. For int32 operands the product wraps: 0x10000 * 0x10000 is 2^32, whose low 32 bits are 0.
TEST(ValueOperators, MulAssign)
{
    RunCases({
        {"number * string repeats", RValue_MulAssign, Num(3), Str("ab"), Str("ababab")},
        {"zero * string", RValue_MulAssign, Num(0), Str("ab"), Str("")},
        {"negative * string", RValue_MulAssign, Num(-1), Str("ab"), Str("")},
        {"int32 * string", RValue_MulAssign, Int32(2), Str("ab"), Str("abab")},
        {"int64 * string", RValue_MulAssign, Int64(2), Str("xy"), Str("xyxy")},
        {"bool * string", RValue_MulAssign, Bool(true), Str("ab"), Str("ab")},
        {"count * empty string", RValue_MulAssign, Num(1e9), Str(""), Str("")},
        {"repetition too long for a string is refused", RValue_MulAssign, Num(1e9), Str("abcdefgh"), {},
         "*= :: a string of 8 bytes repeated 1000000000 times is too long"},
        {"count past int32 is not wrapped", RValue_MulAssign, Num(1e10), Str("ab"), {},
         "*= :: a string of 2 bytes repeated 10000000000 times is too long"},
        {"string * number", RValue_MulAssign, Str("ab"), Num(3), {}, "invalid type for *= lhs=ab (type=1), rhs=3 (type=0)"},
        {"number * number", RValue_MulAssign, Num(2.5), Num(2), Num(5)},
        {"bool * number stays bool", RValue_MulAssign, Bool(true), Num(3), BoolPayload(3)},
        {"int32 * int32", RValue_MulAssign, Int32(3), Int32(4), Int32(12)},
        {"int32 * int32 wraps", RValue_MulAssign, Int32(0x10000), Int32(0x10000), Int32(0)},
        {"int32 * int64", RValue_MulAssign, Int32(3), Int64(4), Int64(12)},
        {"int32 * number", RValue_MulAssign, Int32(3), Num(1.5), Num(4.5)},
        {"int64 * int32", RValue_MulAssign, Int64(3), Int32(4), Int64(12)},
        {"int64 * int64", RValue_MulAssign, Int64(3), Int64(-4), Int64(-12)},
        {"int64 * number", RValue_MulAssign, Int64(3), Num(0.5), Num(1.5)},
        {"undefined * number", RValue_MulAssign, Undefined(), Num(1), {},
         "invalid type for *= lhs=undefined (type=5), rhs=1 (type=0)"},
    });
}

// Two integers divide as integers and truncate towards zero, so -7 / 2 is -3, and a zero divisor
// is an error. Where an integer meets a number the result is a number, and the number 1 divided by
// 0 gives infinity with no error. INT32_MIN / -1 has no int32 result, as 2147483648 is one past
// the top; C++ leaves that signed division undefined, so the operator has to settle it without
// dividing plainly. The same holds for INT64_MIN.
TEST(ValueOperators, DivAssign)
{
    RunCases({
        {"number / number", RValue_DivAssign, Num(7), Num(2), Num(3.5)},
        {"number / zero is IEEE", RValue_DivAssign, Num(1), Num(0), Num(kInf)},
        {"bool / number stays bool", RValue_DivAssign, Bool(true), Num(2), BoolPayload(0.5)},
        {"number / ptr", RValue_DivAssign, Num(1), Ptr(nullptr), {}, "invalid type for /= lhs=1 (type=0), rhs=null (type=3)"},
        {"string / number", RValue_DivAssign, Str("9"), Num(2), Num(4.5)},
        {"int32 / int32", RValue_DivAssign, Int32(7), Int32(2), Int32(3)},
        {"negative int32 / int32 truncates", RValue_DivAssign, Int32(-7), Int32(2), Int32(-3)},
        {"int32 / int64", RValue_DivAssign, Int32(7), Int64(2), Int64(3)},
        {"int32 / number", RValue_DivAssign, Int32(7), Num(2), Num(3.5)},
        {"int32 / int32 zero", RValue_DivAssign, Int32(7), Int32(0), {}, "divide by zero"},
        {"int32 / int64 zero", RValue_DivAssign, Int32(7), Int64(0), {}, "divide by zero"},
        {"lowest int32 / -1 wraps", RValue_DivAssign, Int32(INT32_MIN), Int32(-1), Int32(INT32_MIN)},
        {"int64 / int32", RValue_DivAssign, Int64(7), Int32(2), Int64(3)},
        {"negative int64 / int32 truncates", RValue_DivAssign, Int64(-7), Int32(2), Int64(-3)},
        {"int64 / negative int64 truncates", RValue_DivAssign, Int64(7), Int64(-2), Int64(-3)},
        {"negative int32 / int64 truncates", RValue_DivAssign, Int32(-7), Int64(2), Int64(-3)},
        {"int64 / int64 zero", RValue_DivAssign, Int64(7), Int64(0), {}, "divide by zero"},
        {"int64 / number", RValue_DivAssign, Int64(7), Num(2), Num(3.5)},
        {"int64 / ptr", RValue_DivAssign, Int64(7), Ptr(nullptr), {}, "invalid type for /= lhs=7 (type=10), rhs=null (type=3)"},
        {"lowest int64 / -1 wraps", RValue_DivAssign, Int64(INT64_MIN), Int64(-1), Int64(INT64_MIN)},
        {"undefined / number", RValue_DivAssign, Undefined(), Num(1), {},
         "invalid type for /= lhs=undefined (type=5), rhs=1 (type=0)"},
    });
}

// The remainder takes the sign of the left operand: -7 % 3 is -1 and 7 % -3 is 1. In contrast to
// division, a zero number on the right is an error too, and NaN is refused with the same message.
// INT32_MIN % -1 must give 0 although the matching C++ expression is undefined, because its
// quotient does not fit. With a number involved fractions count: 7 % 2.5 leaves 2 after two steps
// of 2.5.
TEST(ValueOperators, ModAssign)
{
    RunCases({
        {"number % number", RValue_ModAssign, Num(5.5), Num(2), Num(1.5)},
        {"negative number % number", RValue_ModAssign, Num(-7), Num(3), Num(-1)},
        {"number % zero", RValue_ModAssign, Num(5.5), Num(0), {}, "unable to mod by 0"},
        {"number % NaN", RValue_ModAssign, Num(1), Num(kNaN), {}, "unable to mod by 0"},
        {"bool % number stays bool", RValue_ModAssign, Bool(true), Num(2), BoolPayload(1)},
        {"number % ptr", RValue_ModAssign, Num(1), Ptr(nullptr), {}, "invalid type for %= lhs=1 (type=0), rhs=null (type=3)"},
        {"string % number", RValue_ModAssign, Str("7"), Num(4), Num(3)},
        {"string % zero", RValue_ModAssign, Str("7"), Int32(0), {}, "unable to mod by 0"},
        {"int32 % int32 keeps the left sign", RValue_ModAssign, Int32(-7), Int32(3), Int32(-1)},
        {"int32 % int64", RValue_ModAssign, Int32(7), Int64(4), Int64(3)},
        {"int32 % number", RValue_ModAssign, Int32(7), Num(2.5), Num(2)},
        {"int32 % int32 zero", RValue_ModAssign, Int32(7), Int32(0), {}, "unable to mod by 0"},
        {"int32 % number zero", RValue_ModAssign, Int32(7), Num(0), {}, "unable to mod by 0"},
        {"int32 % ptr", RValue_ModAssign, Int32(7), Ptr(nullptr), {}, "invalid type for %= lhs=7 (type=7), rhs=null (type=3)"},
        {"lowest int32 % -1", RValue_ModAssign, Int32(INT32_MIN), Int32(-1), Int32(0)},
        {"int64 % int32", RValue_ModAssign, Int64(7), Int32(4), Int64(3)},
        {"negative int64 % int32 keeps the left sign", RValue_ModAssign, Int64(-7), Int32(3), Int64(-1)},
        {"int64 % negative int64 keeps the left sign", RValue_ModAssign, Int64(7), Int64(-3), Int64(1)},
        {"int32 % negative int32 keeps the left sign", RValue_ModAssign, Int32(7), Int32(-3), Int32(1)},
        {"int64 % number", RValue_ModAssign, Int64(7), Num(2.5), Num(2)},
        {"int64 % int64 zero", RValue_ModAssign, Int64(7), Int64(0), {}, "unable to mod by 0"},
        {"undefined % number", RValue_ModAssign, Undefined(), Num(1), {},
         "invalid type for %= lhs=undefined (type=5), rhs=1 (type=0)"},
    });
}

// A string turns into a number, "4" becoming 5. A bool behaves differently in each direction: ++
// makes it a number, while -- keeps it a bool with payload 0. Error messages show the same operand
// on both sides, as there is no second one.
TEST(ValueOperators, IncrementAndDecrement)
{
    struct Case
    {
        const char* label;
        TestValue value;
        bool increment;
        TestValue expected;
        const char* error = nullptr;
    };
    const std::vector<Case> cases = {
        {"string ++", Str("4"), true, Num(5)},
        {"string --", Str("4"), false, Num(3)},
        {"int32 ++ wraps", Int32(INT32_MAX), true, Int32(INT32_MIN)},
        {"int32 --", Int32(0), false, Int32(-1)},
        {"int64 ++", Int64(41), true, Int64(42)},
        {"number ++", Num(1.5), true, Num(2.5)},
        {"bool ++ becomes a number", Bool(true), true, Num(2)},
        {"bool -- stays bool", Bool(true), false, BoolPayload(0)},
        {"undefined ++", Undefined(), true, {}, "invalid type for ++ lhs=undefined (type=5), rhs=undefined (type=5)"},
        {"ptr --", Ptr(nullptr), false, {}, "invalid type for -- lhs=null (type=3), rhs=null (type=3)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestValue v = c.value;
        const std::string error =
            ReportedError([&] { c.increment ? RValue_PreIncrement(v.get()) : RValue_PreDecrement(v.get()); });
        if (c.error != nullptr)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_TRUE(SameValue(v.get(), c.expected.get()));
    }
}

// These forms put the answer in separate storage, so what matters besides the value is that the
// operands survive and that a failed call leaves the storage as it was.
TEST(ValueOperators, TwoOperandFormsLeaveOperandsAlone)
{
    struct Case
    {
        const char* label;
        std::function<void(RValue*)> op;
        TestValue expected;
        const char* error = nullptr;
    };
    // Shared by several rows, so an operand altered by one of them shows up in the checks after
    // the loop.
    const TestValue ab = Str("ab");
    const TestValue three = Int32(3);
    // Result kinds differ between the forms: int32 3 plus 4 through RValue_AddInt stays int32, but
    // RValue_SubInt gives the number 2 and RValue_IntAdd the number 5. RValue_AddInt64 keeps an
    // int32 operand as int32, which drops the upper half of the constant: 0x100000002 counts as 2,
    // and 3 + 2 is 5. RValue_Int64Mul widens to int64 instead. Temporaries such as Num(5) last
    // until the call expression ends, so the pointers from get() stay valid.
    const std::vector<Case> cases = {
        {"Add strings", [&](RValue* r) { RValue_Add(r, ab.get(), ab.get()); }, Str("abab")},
        {"Sub", [&](RValue* r) { RValue_Sub(r, Num(5).get(), three.get()); }, Num(2)},
        {"Mul repeats", [&](RValue* r) { RValue_Mul(r, three.get(), ab.get()); }, Str("ababab")},
        {"AddInt int32", [&](RValue* r) { RValue_AddInt(r, three.get(), 4); }, Int32(7)},
        {"AddInt string", [&](RValue* r) { RValue_AddInt(r, ab.get(), 4); }, {}, "unable to add a number to string"},
        {"SubInt", [&](RValue* r) { RValue_SubInt(r, three.get(), 1); }, Num(2)},
        {"MulInt", [&](RValue* r) { RValue_MulInt(r, Num(1.5).get(), 2); }, Num(3)},
        {"AddInt64 int32 stays int32", [&](RValue* r) { RValue_AddInt64(r, three.get(), 0x100000002LL); }, Int32(5)},
        {"AddInt64 int64", [&](RValue* r) { RValue_AddInt64(r, Int64(1).get(), 0x100000002LL); }, Int64(0x100000003LL)},
        {"AddInt64 number", [&](RValue* r) { RValue_AddInt64(r, Num(0.5).get(), 2); }, Num(2.5)},
        {"AddInt64 bool stays bool", [&](RValue* r) { RValue_AddInt64(r, Bool(true).get(), 2); }, BoolPayload(3)},
        {"AddInt64 string", [&](RValue* r) { RValue_AddInt64(r, ab.get(), 2); }, {}, "unable to add a number to string"},
        {"AddInt64 undefined", [&](RValue* r) { RValue_AddInt64(r, Undefined().get(), 5); }, {},
         "invalid type for += lhs=undefined (type=5), rhs=5 (type=10)"},
        {"IntAdd", [&](RValue* r) { RValue_IntAdd(r, 2, three.get()); }, Num(5)},
        {"RealSub", [&](RValue* r) { RValue_RealSub(r, 10.0, three.get()); }, Num(7)},
        {"Int64Mul int32", [&](RValue* r) { RValue_Int64Mul(r, 2, three.get()); }, Int64(6)},
        {"Int64Mul string repeats", [&](RValue* r) { RValue_Int64Mul(r, 2, ab.get()); }, Str("abab")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        RValue result;
        result.flags = 0;
        RValue_InitUnset(&result);
        const std::string error = ReportedError([&] { c.op(&result); });
        if (c.error != nullptr)
        {
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(result.kind, VALUE_UNSET); // result storage untouched, nothing leaked
        }
        else
            EXPECT_TRUE(SameValue(&result, c.expected.get()));
        // The result is a bare RValue, and a text such as "abab" has to be released explicitly.
        RValue_Destroy(&result);
    }
    EXPECT_STREQ(RValue_GetStringText(ab.get()), "ab");
    // One reference left means no row kept a hold on the shared text or released it once too
    // often.
    EXPECT_EQ(ab->pRefString->m_refCount, 1);
    EXPECT_EQ(three->v32, 3);
}

// The operators compute number operands inline; each result must be the
// general form's to the bit, flags of the left operand included.
TEST(ValueOperators, NumberFastPathsGiveTheGeneralResults)
{
    // These cover the places where a shortcut can differ: signed zeros, 1e308, whose double
    // overflows to infinity, and infinities and NaN, where inf - inf or inf * 0 gives NaN.
    const double numbers[] = {0.0, -0.0, 1.5, -2.25, 1e308, kInf, -kInf, kNaN};
    // Compares the 64 payload bits instead of the doubles, because == would call 0.0 and -0.0
    // equal and a NaN different from itself.
    const auto same = [](const RValue& fast, const RValue& general) {
        return fast.v64 == general.v64 && fast.flags == general.flags && fast.kind == general.kind;
    };
    // Both versions get their own copy of l, since the operator changes its left operand. Plain
    // copies of the RValue suffice because numbers own nothing.
    const auto inPlace = [&](InPlace fast, InPlace general, const RValue& l, const RValue& r) {
        RValue a = l;
        RValue b = l;
        return same(*fast(&a, &r), *general(&b, &r));
    };
    using Steps = RValue* (*)(RValue*);
    const auto step = [&](Steps fast, Steps general, const RValue& v) {
        RValue a = v;
        RValue b = v;
        return same(*fast(&a), *general(&b));
    };
    for (const double l : numbers)
    {
        TestValue left = Num(l);
        // A non-zero flags value makes it visible when one path drops or resets the left operand's
        // flags and the other keeps them.
        left->flags = 5;
        const RValue& a = left.v;
        EXPECT_TRUE(step(RValue_PreIncrement, RValue_PreIncrementGeneral, a));
        EXPECT_TRUE(step(RValue_PreDecrement, RValue_PreDecrementGeneral, a));
        for (const int32_t k : {0, 3, -7})
        {
            SCOPED_TRACE(testing::Message() << l << " with constant " << k);
            RValue r;
            RValue x = a;
            RValue y = a;
            EXPECT_TRUE(same(*RValue_AddAssignInt(&x, k), *RValue_AddAssignIntGeneral(&y, k)));
            // Both start again from a, since the calls above changed them.
            x = a;
            y = a;
            EXPECT_TRUE(same(*RValue_AddAssignReal(&x, k * 0.5), *RValue_AddAssignRealGeneral(&y, k * 0.5)));
            EXPECT_TRUE(same(*RValue_AddInt(&r, &a, k), RValue_AddIntGeneral(&a, k)));
            EXPECT_TRUE(same(*RValue_SubInt(&r, &a, k), RValue_SubIntGeneral(&a, k)));
            EXPECT_TRUE(same(*RValue_MulInt(&r, &a, k), RValue_MulIntGeneral(&a, k)));
            EXPECT_TRUE(same(*RValue_IntAdd(&r, k, &a), RValue_IntAddGeneral(k, &a)));
            EXPECT_TRUE(same(*RValue_RealSub(&r, k * 0.5, &a), RValue_RealSubGeneral(k * 0.5, &a)));
        }
        // Pairs each left number with each right one, 64 combinations, so division by both zeros
        // and by NaN is included.
        for (const double rd : numbers)
        {
            SCOPED_TRACE(testing::Message() << l << " with " << rd);
            const TestValue right = Num(rd);
            const RValue& b = right.v;
            RValue r;
            EXPECT_TRUE(inPlace(RValue_AddAssign, RValue_AddAssignGeneral, a, b));
            EXPECT_TRUE(inPlace(RValue_SubAssign, RValue_SubAssignGeneral, a, b));
            EXPECT_TRUE(inPlace(RValue_MulAssign, RValue_MulAssignGeneral, a, b));
            EXPECT_TRUE(inPlace(RValue_DivAssign, RValue_DivAssignGeneral, a, b));
            EXPECT_TRUE(same(*RValue_Add(&r, &a, &b), RValue_AddGeneral(&a, &b)));
            EXPECT_TRUE(same(*RValue_Sub(&r, &a, &b), RValue_SubGeneral(&a, &b)));
            EXPECT_TRUE(same(*RValue_Mul(&r, &a, &b), RValue_MulGeneral(&a, &b)));
            RValue x = b;
            RValue y = b;
            RValue_Assign(&x, &a);
            RValue_AssignGeneral(&y, &a);
            EXPECT_TRUE(same(x, y));
        }
    }
    // An assignment moves a number's bits unchanged, a signalling NaN's payload too.
    TestValue target = Num(1.0);
    // All exponent bits set, a non-zero fraction and a clear top fraction bit make a signalling
    // NaN. Arithmetic usually quiets it to 0x7FF8000000000001, so the exact comparison below shows
    // whether the bits were merely moved.
    TestValue signalling = Num(std::bit_cast<double>(uint64_t{0x7FF0000000000001}));
    signalling->flags = 3;
    RValue_Assign(target.get(), signalling.get());
    EXPECT_EQ(target->v64, int64_t{0x7FF0000000000001});
    EXPECT_EQ(target->flags, 3u);
    EXPECT_EQ(target->kind, VALUE_REAL);
}

// With the error silenced the operator returns to its caller, so what it leaves in the left
// operand matters. Integer division and remainder by zero leave it untouched, and so does adding a
// number to a string.
TEST(ValueOperators, SilencedErrorsLeaveTheLeftOperandAsTheRulesSay)
{
    TestValue i = Int32(7);
    EXPECT_TRUE(RaisedWhileSilenced([&] { RValue_DivAssign(i.get(), Int32(0).get()); }));
    EXPECT_TRUE(SameValue(i.get(), Int32(7).get()));
    // A successful int32 % int64 would widen the left operand to int64; the refused one must leave
    // it an int32.
    EXPECT_TRUE(RaisedWhileSilenced([&] { RValue_ModAssign(i.get(), Int64(0).get()); }));
    EXPECT_TRUE(SameValue(i.get(), Int32(7).get()));
    TestValue s = Str("keep");
    EXPECT_TRUE(RaisedWhileSilenced([&] { RValue_AddAssign(s.get(), Num(1).get()); }));
    EXPECT_TRUE(SameValue(s.get(), Str("keep").get()));
    // A real remainder by zero is reported and then carried out.
    TestValue d = Num(5);
    EXPECT_TRUE(RaisedWhileSilenced([&] { RValue_ModAssign(d.get(), Num(0).get()); }));
    // The remainder of 5 by 0 is NaN, so the left operand does change here, unlike in the integer
    // cases.
    EXPECT_TRUE(std::isnan(d->real));
}

TEST(ValueOperators, ConcatenatingAStringWithItself)
{
    TestValue s = Str("xy");
    // Left and right are the same RValue, so the operator must finish reading the right text
    // before it releases or replaces the left one; otherwise it would copy from freed or
    // half-written memory.
    RValue_AddAssign(s.get(), s.get());
    EXPECT_TRUE(SameValue(s.get(), Str("xyxy").get()));
    // The joined text belongs to s alone: no extra reference remains from its use as both
    // operands.
    EXPECT_EQ(s->pRefString->m_refCount, 1);
}
} // namespace

/*
 * Checks the comparison of two RValues for many pairs of kinds, and the operators built on it.
 * CompareRValues answers -1, 0, 1 or RVALUE_NOT_COMPARABLE, and its last argument decides whether
 * failed conversions and illegal operands are reported. A table fixes its answers and errors; the
 * later tests check unset values, the operators, and that their shortcut for numbers agrees with
 * the general path. The operators take their tolerance from the global Math_Epsilon, so a test
 * that changes it must put it back before it ends.
 */
#include "runtime/code/ValueCompare.h"
#include "runtime/code/ZqObjectBase.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// The same value as the default Math_Epsilon, so the table and the operators work with one
// tolerance.
constexpr double kEps = 0.00001;

// One row of the table. The last two fields have defaults, so most rows leave them out; a row that
// sets its own epsilon must still write nullptr for the error before it.
struct CompareCase
{
    const char* label;
    TestValue left;
    TestValue right;
    // Holds for the quiet and the reporting run alike: reporting must not change the answer.
    int expected;
    // Null means that no error is expected even when reporting is on.
    const char* reportedError = nullptr; // with report = true
    double epsilon = kEps;
};

TEST(ValueCompare, EveryPairOfKinds)
{
    TestObjects objects;
    // The rows on struct order need to know which address is lower, and allocation does not
    // promise that. Both structs are tracked first; the swap then only exchanges the two local
    // pointers.
    ZqObjectBase* lowStruct = new ZqObjectBase(0, VALUE_UNSET);
    ZqObjectBase* highStruct = new ZqObjectBase(0, VALUE_UNSET);
    objects.Track(lowStruct);
    objects.Track(highStruct);
    if (highStruct < lowStruct)
        std::swap(lowStruct, highStruct);
    // Two bytes of one array give pointers of known order. Pointers and structs answer the other
    // way round from numbers: the lower address on the left gives 1, not -1.
    static const char kBytes[2] = {};
    // Kept in a variable so that one row can have the same array on both sides. Arrays compare by
    // identity: this one equals itself, while two separate arrays with equal contents give 1.
    const TestValue array = objects.Array({Num(1)});
    // Some rows rest on their numbers. 16777217 is 2^24 + 1, which a float rounds to 16777216, so
    // it equals that int32. 4294967301 is 2^32 + 5, whose low 32 bits are 5. The byte 0xC3 is 195
    // unsigned and sorts after "z" at 122; as a signed char it would be negative and sort before
    // it. A NaN on either side gives 1, which is neither equal nor less.
    const std::vector<CompareCase> cases = {
        {"numbers within epsilon", Num(1), Num(1.000001), 0},
        {"numbers with epsilon 0", Num(1), Num(1.000001), -1, nullptr, 0.0},
        {"0.1 + 0.2 vs 0.3", Num(0.1 + 0.2), Num(0.3), 0},
        {"0.1 + 0.2 vs 0.3 with epsilon 0", Num(0.1 + 0.2), Num(0.3), 1, nullptr, 0.0},
        // With no tolerance at all, equal values are still equal.
        {"equal numbers with epsilon 0", Num(0.3), Num(0.3), 0, nullptr, 0.0},
        {"inf vs inf with epsilon 0", Num(kInf), Num(kInf), 0, nullptr, 0.0},
        {"int32 vs equal number with epsilon 0", Int32(7), Num(7), 0, nullptr, 0.0},
        {"number vs equal int64 with epsilon 0", Num(5), Int64(5), 0, nullptr, 0.0},
        {"numeric string vs equal number with epsilon 0", Str("2.5"), Num(2.5), 0, nullptr, 0.0},
        {"NaN vs number", Num(kNaN), Num(1), 1},
        {"number vs NaN", Num(1), Num(kNaN), 1},
        {"NaN vs NaN", Num(kNaN), Num(kNaN), 1},
        {"inf vs inf", Num(kInf), Num(kInf), 0},
        {"-inf vs inf", Num(-kInf), Num(kInf), -1},
        {"bool vs number", Bool(true), Num(1), 0},
        {"number vs bool", Num(0), Bool(true), -1},
        {"number vs int32 in single precision", Num(16777217), Int32(16777216), 0},
        {"int32 vs number", Int32(2), Num(1), 1},
        {"ref vs number", Ref(3), Num(3), 0},
        {"number vs int64", Num(1), Int64(2), -1},
        {"int64 vs number", Int64(2), Num(1), 1},
        {"NaN vs int64", Num(kNaN), Int64(1), 1},
        {"number vs numeric string", Num(1), Str("1"), 0},
        {"numeric string vs number", Str("2"), Num(1), 1},
        {"number vs bad string", Num(1), Str("x"), 1, "unable to convert string \"x\" to float"},
        {"bad string vs number", Str("x"), Num(1), 1, "unable to convert string \"x\" to float"},
        {"equal strings", Str("abc"), Str("abc"), 0},
        {"lesser string", Str("abc"), Str("abd"), -1},
        {"greater string", Str("b"), Str("a"), 1},
        {"bytes compare unsigned", Str("\xC3\xA9"), Str("z"), 1},
        {"string vs int32 uses the low 32 bits", Str("4294967301"), Int32(5), 0},
        {"int32 vs string", Int32(5), Str("6"), -1},
        {"ref vs string", Ref(5), Str("5"), 0},
        {"string vs bad int32 text", Str("y"), Int32(1), 1, "unable to convert string \"y\" to int64"},
        {"int64 vs string", Int64(5), Str("5"), 0},
        {"string vs int64", Str("7"), Int64(5), 1},
        {"string vs bool", Str("true"), Bool(true), 0},
        {"bool vs string", Bool(false), Str("TRUE"), -1},
        {"bad string vs bool", Str("maybe"), Bool(true), 1, "unable to convert string \"maybe\" to bool"},
        {"int32 vs int32", Int32(2147483647), Int32(-1), 1},
        {"int32 vs int64", Int32(5), Int64(5), 0},
        {"ref vs int64", Ref(5), Int64(6), -1},
        {"int64 vs int32", Int64(6), Int32(5), 1},
        {"int64 vs int64", Int64(INT64_MIN), Int64(INT64_MAX), -1},
        {"ref vs ref", Ref(1), Ref(2), -1},
        {"ref vs same ref", Ref(9), Ref(9), 0},
        {"int32 vs bool", Int32(1), Bool(true), 0},
        {"bool vs ref", Bool(true), Ref(1), 0},
        {"int64 vs bool", Int64(0), Bool(true), -1},
        {"bool vs int64", Bool(true), Int64(1), 0},
        {"int32 vs ref never equal", Int32(1), Ref(1), 1},
        {"ref vs int32 never equal", Ref(1), Int32(1), 1},
        {"same pointer", Ptr(kBytes), Ptr(kBytes), 0},
        {"lower pointer first", Ptr(kBytes), Ptr(kBytes + 1), 1},
        {"higher pointer first", Ptr(kBytes + 1), Ptr(kBytes), -1},
        {"same struct", Object(lowStruct), Object(lowStruct), 0},
        {"lower struct first", Object(lowStruct), Object(highStruct), 1},
        {"same array", array, array, 0},
        {"arrays with equal contents", objects.Array({Num(1)}), objects.Array({Num(1)}), 1},
        {"array vs undefined", array, Undefined(), 1},
        {"null array vs undefined", Raw(VALUE_ARRAY, 0), Undefined(), 0},
        {"undefined vs array", Undefined(), array, 1},
        {"undefined vs undefined", Undefined(), Undefined(), 0},
        {"undefined vs number", Undefined(), Num(0), RVALUE_NOT_COMPARABLE},
        {"number vs undefined", Num(0), Undefined(), RVALUE_NOT_COMPARABLE},
        {"undefined vs struct", Undefined(), Object(lowStruct), RVALUE_NOT_COMPARABLE},
        {"bool vs undefined", Bool(true), Undefined(), RVALUE_NOT_COMPARABLE},
        {"int64 vs undefined", Int64(0), Undefined(), RVALUE_NOT_COMPARABLE},
        {"undefined vs string", Undefined(), Str(""), 1},
        {"string vs undefined", Str(""), Undefined(), 1},
        {"array vs number", array, Num(1), 1, "Illegal array use"},
        {"int32 vs array", Int32(1), array, 1, "Illegal array use"},
        {"unset vs string", Unset(), Str("a"), 1},
        {"number vs ptr", Num(1), Ptr(nullptr), -1},
        {"ptr vs number", Ptr(nullptr), Num(1), 1},
        {"null vs null", Raw(VALUE_NULL, 0), Raw(VALUE_NULL, 0), 1},
    };
    for (const CompareCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        int quiet = 0;
        // With reporting off a failed conversion must stay silent and still give the expected
        // answer, so the error text has to be empty for every row, including those that name an
        // error.
        EXPECT_EQ(ReportedError([&] { quiet = CompareRValues(c.left.get(), c.right.get(), c.epsilon, false); }), "");
        EXPECT_EQ(quiet, c.expected);
        int reported = 0;
        EXPECT_EQ(ReportedError([&] { reported = CompareRValues(c.left.get(), c.right.get(), c.epsilon, true); }),
                  c.reportedError ? c.reportedError : "");
        if (c.reportedError != nullptr)
        {
            // A row with an error runs once more with errors silenced, where the comparison
            // records the error and returns. The check below then reads the answer of this run.
            EXPECT_TRUE(RaisedWhileSilenced([&] { reported = CompareRValues(c.left.get(), c.right.get(), c.epsilon, true); }));
        }
        EXPECT_EQ(reported, c.expected);
    }
}

// Unset operands ignore the report argument: false is passed throughout and the error still comes.
// A string on the other side is the exception; the table above has that pair answering 1 without
// an error.
TEST(ValueCompare, UnsetIsReportedWhateverReportSays)
{
    TestObjects objects;
    // Unset appears on the left, on the right and on both sides, against kinds that take different
    // paths through the comparison.
    const std::vector<std::pair<TestValue, TestValue>> pairs = {
        {Unset(), Num(1)}, {Num(1), Unset()}, {Unset(), Unset()}, {objects.Array({}), Unset()},
        {Unset(), Int64(1)}, {Ref(1), Unset()}, {Unset(), Bool(false)},
    };
    for (const auto& [left, right] : pairs)
    {
        EXPECT_EQ(ReportedError([&] { CompareRValues(left.get(), right.get(), kEps, false); }),
                  "Cannot compare unset variables");
        // Starts at a value other than 0, so the 0 expected below must have been returned by the
        // comparison.
        int result = -5;
        EXPECT_TRUE(RaisedWhileSilenced([&] { result = CompareRValues(left.get(), right.get(), kEps, false); }));
        EXPECT_EQ(result, 0);
    }
}

TEST(ValueCompare, OperatorsUseTheMathEpsilonAndTheNotComparableAnswer)
{
    // The test later restores this literal by hand, so it stops here if the default is a different
    // one.
    ASSERT_EQ(Math_Epsilon, 0.00001);
    const TestValue undefined = Undefined();
    // Undefined against a number is not comparable, and then only "not equal" holds. All four
    // orderings are false, so "greater" cannot be replaced by the negation of "less or equal".
    EXPECT_FALSE(RValue_EqualInt(undefined.get(), 0));
    EXPECT_TRUE(RValue_NotEqualInt(undefined.get(), 0));
    EXPECT_FALSE(RValue_LessInt(undefined.get(), 0));
    EXPECT_FALSE(RValue_LessEqualInt(undefined.get(), 0));
    EXPECT_FALSE(RValue_GreaterInt(undefined.get(), 0));
    EXPECT_FALSE(RValue_GreaterEqualInt(undefined.get(), 0));

    // In doubles 0.1 + 0.2 is about 5.6e-17 above 0.3. That is far inside the default epsilon, so
    // the two count as equal and neither as less or greater.
    const TestValue sum = Num(0.1 + 0.2);
    const TestValue third = Num(0.3);
    EXPECT_TRUE(RValue_Equal(sum.get(), third.get()));
    EXPECT_TRUE(RValue_LessEqual(sum.get(), third.get()));
    EXPECT_TRUE(RValue_GreaterEqual(sum.get(), third.get()));
    EXPECT_FALSE(RValue_Less(sum.get(), third.get()));
    EXPECT_FALSE(RValue_Greater(sum.get(), third.get()));
    // Without tolerance the same tiny difference decides: the sum is now greater than 0.3. A value
    // must still equal itself, which a plain "difference less than epsilon" test would deny, as 0
    // is not less than 0.
    Math_Epsilon = 0.0;
    EXPECT_TRUE(RValue_Equal(third.get(), third.get()));
    EXPECT_TRUE(RValue_LessEqual(third.get(), third.get()));
    EXPECT_TRUE(RValue_GreaterEqual(third.get(), third.get()));
    EXPECT_TRUE(RValue_LessEqualReal(third.get(), 0.3));
    EXPECT_FALSE(RValue_GreaterReal(third.get(), 0.3));
    EXPECT_FALSE(RValue_Equal(sum.get(), third.get()));
    EXPECT_TRUE(RValue_Greater(sum.get(), third.get()));
    EXPECT_TRUE(RValue_GreaterReal(sum.get(), 0.3));
    EXPECT_FALSE(RValue_LessEqualReal(sum.get(), 0.3));
    // Restored before the integer checks, so that they and later tests run with the default again.
    Math_Epsilon = 0.00001;

    // 2^40 and 2^39 both have 32 zero low bits, so a comparison that cut the operands to 32 bits
    // would call them equal and miss the order.
    const TestValue big = Int64(1LL << 40);
    EXPECT_TRUE(RValue_GreaterInt64(big.get(), 1LL << 39));
    EXPECT_TRUE(RValue_LessInt64(big.get(), (1LL << 40) + 1));
    EXPECT_TRUE(RValue_LessEqualInt64(big.get(), 1LL << 40));
    EXPECT_TRUE(RValue_LessInt(Int32(-1).get(), 0));
    // The integer operators also convert the left operand: the text "3" equals 3.
    EXPECT_TRUE(RValue_EqualInt(Str("3").get(), 3));
}

// The operators decide number operands inline; every answer must be the one
// of the general comparison, at the epsilon's edges, for signed zeros,
// infinities and NaN, under each epsilon.
TEST(ValueCompare, NumberOperatorsAnswerAsTheGeneralComparison)
{
    // The values near 1 lie about at the edge of the default epsilon, and 1 + 2e-5 lies outside
    // it. For epsilon 0.5 the pair 0.5 and 1.0 differs by exactly the epsilon, which shows whether
    // both paths treat the edge alike.
    const double numbers[] = {0.0, -0.0, 1.0, 1.0 + 1e-5, 1.0 - 1e-5, 1.0 + 2e-5, 0.5, -1.0, 0.1 + 0.2, 0.3,
                              3.0, -3.0, 1e300, kInf, -kInf, kNaN};
    // Restored after the loops. The checks inside are EXPECTs, which do not leave the function, so
    // a mismatch still reaches that line.
    const double savedEpsilon = Math_Epsilon;
    for (const double epsilon : {0.00001, 0.0, 0.5})
    {
        Math_Epsilon = epsilon;
        for (const double l : numbers)
            for (const double r : numbers)
            {
                SCOPED_TRACE(testing::Message() << l << " vs " << r << " epsilon " << epsilon);
                const TestValue left = Num(l);
                const TestValue right = Num(r);
                const RValue* a = left.get();
                const RValue* b = right.get();
                EXPECT_EQ(RValue_Equal(a, b), RValue_EqualGeneral(a, b));
                EXPECT_EQ(RValue_Less(a, b), RValue_LessGeneral(a, b));
                EXPECT_EQ(RValue_LessEqual(a, b), RValue_LessEqualGeneral(a, b));
                EXPECT_EQ(RValue_Greater(a, b), RValue_GreaterGeneral(a, b));
                EXPECT_EQ(RValue_GreaterEqual(a, b), RValue_GreaterEqualGeneral(a, b));
                EXPECT_EQ(RValue_LessEqualReal(a, r), RValue_LessEqualRealGeneral(a, r));
                EXPECT_EQ(RValue_GreaterReal(a, r), RValue_GreaterRealGeneral(a, r));
                // Only whole numbers within int32 range go on to the integer operators; converting
                // anything else would change the value or be undefined. The negated form also
                // skips NaN, for which every "less than" is false. So 0.5, 1e300 and the
                // infinities stop here, while -3.0 goes on as -3 and -0.0 as 0.
                if (!(std::fabs(r) < 2147483648.0) || r != std::trunc(r))
                    continue;
                const auto i = static_cast<int32_t>(r);
                EXPECT_EQ(RValue_EqualInt(a, i), RValue_EqualIntGeneral(a, i));
                EXPECT_EQ(RValue_NotEqualInt(a, i), RValue_NotEqualIntGeneral(a, i));
                EXPECT_EQ(RValue_LessInt(a, i), RValue_LessIntGeneral(a, i));
                EXPECT_EQ(RValue_LessEqualInt(a, i), RValue_LessEqualIntGeneral(a, i));
                EXPECT_EQ(RValue_GreaterInt(a, i), RValue_GreaterIntGeneral(a, i));
                EXPECT_EQ(RValue_GreaterEqualInt(a, i), RValue_GreaterEqualIntGeneral(a, i));
            }
    }
    Math_Epsilon = savedEpsilon;
}

// Equality with text that is no number is simply false, while an ordering has no sensible answer
// and reports the failed conversion.
TEST(ValueCompare, EqualityNeverReportsButOrderingDoes)
{
    const TestValue one = Num(1);
    const TestValue x = Str("x");
    bool equal = true;
    EXPECT_EQ(ReportedError([&] { equal = RValue_Equal(one.get(), x.get()); }), "");
    EXPECT_FALSE(equal);
    EXPECT_EQ(ReportedError([&] { RValue_Less(one.get(), x.get()); }), "unable to convert string \"x\" to float");
    // Starts as true so that false must come from the operator. The failed conversion compares as
    // 1, which is not less.
    bool less = true;
    EXPECT_TRUE(RaisedWhileSilenced([&] { less = RValue_Less(one.get(), x.get()); }));
    EXPECT_FALSE(less);
}
} // namespace

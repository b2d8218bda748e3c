/*
 * Checks the numeric builtins against tables of arguments and expected results, down to the sign
 * of zero and the handling of NaN. RunCases sends each row through CallWith and CallReal to the
 * registered builtin, then compares exactly or within the row's tolerance. Other tests call the
 * Math_ functions directly, or expect a reported error text. Math_Epsilon is shared, process-wide
 * state that widens the arcsine and arccosine range and loosens value comparison, so the fixture
 * resets it after each test.
 */
#include "library/builtins/Math_Aggregate.h"
#include "library/builtins/Math_Elementary.h"
#include "library/builtins/Math_Geometry.h"
#include "library/builtins/Math_Trig.h"
#include "runtime/code/ValueCompare.h"
#include "tests/library/LibraryTestSupport.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr double kInf = std::numeric_limits<double>::infinity();
// Not constexpr like its neighbours because std::nan is not a constexpr function.
const double kNaN = std::nan("");
constexpr double kPi = 3.141592653589793;

// Equal as the game sees it: the same number, the same sign of zero, NaN
// matching NaN.
::testing::AssertionResult SameReal(double actual, double expected)
{
    // Has to be tested apart, since NaN compares unequal even to itself and would fail the next
    // condition.
    if (std::isnan(expected) && std::isnan(actual))
        return ::testing::AssertionSuccess();
    // The == operator takes 0.0 and -0.0 as equal, so the sign bit is what tells them apart.
    if (actual == expected && std::signbit(actual) == std::signbit(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " (sign " << std::signbit(actual) << "), expected " << expected
                                         << " (sign " << std::signbit(expected) << ")";
}

// One row of a table: a builtin, its arguments as reals, and the real it must return. Results of
// another kind need CallBuiltin directly, because CallReal fails on them.
struct Case
{
    const char* name;
    std::vector<double> args;
    double expected;
    double tolerance; // 0: exact, sign of zero included
};

// Builds the call as text for failure messages. std::to_string prints six decimals, enough to show
// 1.000001, while finer differences between arguments would not be visible.
std::string Describe(const Case& c)
{
    std::string text = std::string(c.name) + "(";
    for (size_t i = 0; i < c.args.size(); ++i)
        text += (i ? ", " : "") + std::to_string(c.args[i]);
    return text + ")";
}

// Spreads a vector over the argument list. CallReal takes an initializer_list, whose length is
// fixed when compiled, so each count from one to six needs its own case. An empty vector ends in
// the default branch and fails; builtins without arguments are called with {} instead.
double CallWith(const char* name, const std::vector<double>& args)
{
    switch (args.size())
    {
    case 1: return CallReal(name, {Num(args[0])});
    case 2: return CallReal(name, {Num(args[0]), Num(args[1])});
    case 3: return CallReal(name, {Num(args[0]), Num(args[1]), Num(args[2])});
    case 4: return CallReal(name, {Num(args[0]), Num(args[1]), Num(args[2]), Num(args[3])});
    case 5: return CallReal(name, {Num(args[0]), Num(args[1]), Num(args[2]), Num(args[3]), Num(args[4])});
    case 6: return CallReal(name, {Num(args[0]), Num(args[1]), Num(args[2]), Num(args[3]), Num(args[4]), Num(args[5])});
    default: ADD_FAILURE() << "no call form for " << args.size() << " arguments"; return kNaN;
    }
}

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        const double actual = CallWith(c.name, c.args);
        // A positive tolerance also gives up the sign of zero, and a NaN expectation could not
        // pass here, so rows about either must use 0.
        if (c.tolerance > 0.0)
            EXPECT_NEAR(actual, c.expected, c.tolerance) << Describe(c);
        else
            EXPECT_TRUE(SameReal(actual, c.expected)) << Describe(c);
    }
}

// Gives each test a freshly registered table and puts the epsilon back afterwards, even when the
// test failed. Without the reset a test that sets 0.5 would change the results of those run after
// it.
class MathBuiltins : public ::testing::Test
{
protected:
    void TearDown() override { Math_Epsilon = 0.00001; }
    LibraryTable m_table;
};

// Halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, 3.5 gives 4. A result of
// zero from -0.5 is positive, whereas sqrt keeps -0.0. frac keeps the sign of its argument, logn
// takes the base first (3, 81 gives 4), and lerp runs on past its ends: 10 + (20 - 10) * 2 = 30.
TEST_F(MathBuiltins, RoundingAndElementaryFunctions)
{
    RunCases({
        {"round", {0.5}, 0.0, 0},      {"round", {1.5}, 2.0, 0},       {"round", {2.5}, 2.0, 0},
        {"round", {3.5}, 4.0, 0},      {"round", {-2.5}, -2.0, 0},     {"round", {-0.5}, 0.0, 0},
        {"round", {kInf}, kInf, 0},    {"round", {-kInf}, -kInf, 0},   {"round", {kNaN}, kNaN, 0},
        {"round", {1e300}, 1e300, 0},  {"round", {-7.49}, -7.0, 0},    {"sign", {kNaN}, -1.0, 0},
        {"sign", {-0.0}, 0.0, 0},      {"sign", {-3.0}, -1.0, 0},      {"sign", {0.25}, 1.0, 0},
        {"abs", {-2.5}, 2.5, 0},       {"frac", {-1.25}, -0.25, 0},    {"frac", {-3.75}, -0.75, 0},
        {"frac", {2.5}, 0.5, 0},       {"floor", {-1.5}, -2.0, 0},     {"ceil", {-1.5}, -1.0, 0},
        {"sqr", {-3.0}, 9.0, 0},       {"sqrt", {9.0}, 3.0, 0},        {"sqrt", {-0.0}, -0.0, 0},
        {"power", {2.0, 10.0}, 1024.0, 0}, {"power", {-8.0, 0.5}, kNaN, 0}, {"exp", {0.0}, 1.0, 0},
        {"ln", {1.0}, 0.0, 0},         {"ln", {-1.0}, kNaN, 0},        {"log10", {1000.0}, 3.0, 1e-12},
        {"log2", {8.0}, 3.0, 1e-12},   {"logn", {3.0, 81.0}, 4.0, 1e-12}, {"clamp", {5.0, 0.0, 3.0}, 3.0, 0},
        {"clamp", {-1.0, 0.0, 3.0}, 0.0, 0}, {"clamp", {2.0, 0.0, 3.0}, 2.0, 0},
        {"lerp", {10.0, 20.0, 0.25}, 12.5, 0}, {"lerp", {10.0, 20.0, 2.0}, 30.0, 0},
    });
}

// Rows with tolerance 0 demand the exact double, so dsin of 90 must be 1 and not a near miss. The
// two-argument arctangents take y before x: darctan2(1, 0) is 90.
TEST_F(MathBuiltins, TrigonometryInRadiansAndDegrees)
{
    RunCases({
        {"sin", {0.0}, 0.0, 0},                 {"cos", {kPi}, -1.0, 0},
        {"tan", {0.0}, 0.0, 0},                 {"arctan2", {1.0, 1.0}, kPi / 4, 1e-15},
        {"dsin", {90.0}, 1.0, 0},               {"dcos", {180.0}, -1.0, 0},
        {"dtan", {45.0}, 1.0, 1e-15},           {"darctan", {1.0}, 45.0, 1e-12},
        {"darctan2", {1.0, 0.0}, 90.0, 1e-12},  {"darcsin", {1.0}, 90.0, 1e-12},
        {"darccos", {-1.0}, 180.0, 1e-12},      {"degtorad", {180.0}, kPi, 1e-15},
        {"radtodeg", {kPi}, 180.0, 1e-12},      {"arccos", {-1.0}, kPi, 0},
        // Within the epsilon of the range: clamped, not an error.
        {"arcsin", {1.000001}, kPi / 2, 0},     {"arccos", {-1.000009}, kPi, 0},
        // arcsin takes its argument in single precision: 0.1 becomes 0.1f.
        {"arcsin", {0.1}, std::asin(static_cast<double>(0.1f)), 0},
    });
}

// The degree forms report under the radian names, so darcsin yields the arcsin text. The argument
// 1.00002 lies 0.00002 beyond 1, twice the default epsilon, and is therefore an error where
// 1.000009 would still be clamped.
TEST_F(MathBuiltins, DomainErrorsAreReportedWithTheirTexts)
{
    struct ErrorCase
    {
        const char* name;
        double arg;
        const char* message;
    };
    const ErrorCase cases[] = {
        {"sqrt", -1.0, "Cannot apply sqrt to negative number."},
        {"sqrt", kNaN, "Cannot apply sqrt to NaN"},
        {"arcsin", 1.1, "Error in function arcsin()."},
        {"darcsin", -1.1, "Error in function arcsin()."},
        {"arccos", kNaN, "Error in function arccos()."},
        {"darccos", 1.00002, "Error in function arccos()."},
    };
    // A reported error passes through CallBuiltin as an exception, and CallBuiltin restores the
    // current builtin name before passing it on, so the loop can go on to the next case.
    for (const ErrorCase& c : cases)
        EXPECT_EQ(ReportedError([&] { CallBuiltin(c.name, {Num(c.arg)}); }), c.message) << c.name << " " << c.arg;
    // The range widens with the epsilon.
    CallBuiltin("math_set_epsilon", {Num(0.2)});
    // With an epsilon of 0.2 the range reaches 1.2, so the 1.1 refused above is now clamped to 1
    // and gives a quarter turn.
    EXPECT_TRUE(SameReal(CallReal("arcsin", {Num(1.1)}), kPi / 2));
}

// Angles grow anticlockwise while y grows downwards, so 90 degrees points to negative y.
// angle_difference wraps into -180 up to but not including 180: 10 - 350 = -340 becomes 20, and
// both 0 - 180 and 180 - 0 give -180. Normalising a zero vector gives NaN, while the direction
// between equal points is 0.
TEST_F(MathBuiltins, GeometryInSinglePrecision)
{
    RunCases({
        {"lengthdir_x", {10.0, 90.0}, -0.0, 0},   {"lengthdir_y", {10.0, 90.0}, -10.0, 0},
        {"lengthdir_x", {10.0, 0.0}, 10.0, 0},    {"lengthdir_y", {10.0, 0.0}, -0.0, 0},
        {"lengthdir_x", {5.0, 180.0}, -5.0, 0},   {"lengthdir_y", {3.0, 270.0}, 3.0, 0},
        {"lengthdir_y", {10.0, 45.0}, -7.0710678, 1e-6},
        {"point_direction", {0, 0, 1, 0}, -0.0, 0}, {"point_direction", {0, 0, 0, -1}, 90.0, 0},
        {"point_direction", {0, 0, 1, 1}, 315.0, 0}, {"point_direction", {0, 0, 0, 0}, 0.0, 0},
        {"point_direction", {0, 0, 0, 5}, 270.0, 0}, {"point_direction", {0, 0, -1, 0}, 180.0, 0},
        {"point_direction", {0, 0, 1, -1}, 45.0, 0}, {"point_direction", {5, 5, 5, kNaN}, 0.0, 0},
        {"point_distance", {1, 1, 4, 5}, 5.0, 0},   {"point_distance_3d", {0, 0, 0, 1, 2, 2}, 3.0, 0},
        {"dot_product", {1, 2, 3, 4}, 11.0, 0},     {"dot_product_3d", {1, 2, 3, 4, 5, 6}, 32.0, 0},
        {"dot_product_normalised", {1, 0, 0, 1}, 0.0, 0}, {"dot_product_normalized", {2, 0, 5, 0}, 1.0, 0},
        {"dot_product_normalised", {0, 0, 1, 0}, kNaN, 0}, {"dot_product_3d_normalised", {0, 0, 3, 0, 0, -1}, -1.0, 0},
        {"angle_difference", {10, 350}, 20.0, 0},   {"angle_difference", {350, 10}, -20.0, 0},
        {"angle_difference", {0, 180}, -180.0, 0},  {"angle_difference", {180, 0}, -180.0, 0},
        {"angle_difference", {-725, 0}, -5.0, 0},
    });
    // Values just beyond a whole number snap to it; just below they do not.
    EXPECT_FLOAT_EQ(Math_LengthdirX(1.99997f, 0.0f), 1.99997f);
    EXPECT_EQ(Math_LengthdirX(2.00003f, 0.0f), 2.0f);
    // Beyond means away from zero: -2.00003 is numerically lower than -2 and still snaps, as its
    // positive twin does.
    EXPECT_EQ(Math_LengthdirX(-2.00003f, 0.0f), -2.0f);
}

// Covers the C++ entry points, which take plain numbers or an array of value pointers and need no
// lookup in the table.
TEST_F(MathBuiltins, DirectFormsGiveWhatTheBuiltinsGive)
{
    // SameReal is needed for the sign, because EXPECT_EQ would accept 0.0 as well.
    EXPECT_TRUE(SameReal(Math_LengthdirX(10.0f, 90.0f), -0.0));
    EXPECT_EQ(Math_LengthdirY(10.0f, 90.0f), -10.0f);
    EXPECT_EQ(Math_PointDirection(0, 0, 1, 1), 315.0f);
    EXPECT_EQ(Math_Sign(kNaN), -1.0);
    EXPECT_EQ(Math_Abs(-4.0), 4.0);
    EXPECT_DOUBLE_EQ(Math_DegToRad(180.0), kPi);
    TestValue seven = Str("7");
    TestValue three = Num(3);
    // Holds bare pointers, so the values are named locals that outlive the calls.
    RValue* values[] = {seven.get(), three.get()};
    TestValue result = Undefined();
    EXPECT_STREQ(RValue_GetStringText(&Math_Max(result.v, 2, values)), "7");
    EXPECT_TRUE(SameValue(&Math_Min(result.v, 2, values), three.get()));
    EXPECT_TRUE(SameValue(&Math_Max(result.v, 0, values), Num(0).get()));
}

// The aggregates compare by number but hand back the winning argument with its kind unchanged.
TEST_F(MathBuiltins, AggregatesReturnTheArgumentItself)
{
    // The argument value itself: a numeric string stays a string.
    TestValue m = CallBuiltin("max", {Str("7"), Num(3)});
    EXPECT_STREQ(RValue_GetStringText(m.get()), "7");
    // The first of equal values wins.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("max", {Int32(1), Num(1.0)}).get()), VALUE_INT32);
    // The two arguments differ in kind alone, so the int32 kind of the result reveals that the
    // first was picked.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("min", {Int32(1), Num(1.0)}).get()), VALUE_INT32);
    // Here the second argument wins by being smaller, which rules out simply returning the first.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("min", {Num(2), Int32(1)}).get()), VALUE_INT32);
    // With an even count median takes the upper of the two middle values and does not average
    // them: 1, 2, 3, 4 gives 3.
    RunCases({
        {"mean", {1, 2, 3, 6}, 3.0, 0}, {"median", {1, 2, 3, 4}, 3.0, 0}, {"median", {3, 1, 2}, 2.0, 0},
        {"median", {5}, 5.0, 0},        {"median", {9, kNaN, 1, kNaN, 4}, 9.0, 0},
    });
    // CallBuiltin starts its result as undefined, so a 0 here was written by the builtin itself.
    for (const char* name : {"max", "min", "mean", "median", "choose"})
        EXPECT_TRUE(SameValue(CallBuiltin(name, {}).get(), Num(0).get())) << name;
}

// The accepted range includes 0 but not 1. Zero is not kept as given: it reads back as 1e-11.
TEST_F(MathBuiltins, EpsilonAcceptsOnlyZeroToOne)
{
    EXPECT_EQ(CallReal("math_get_epsilon", {}), 0.00001);
    EXPECT_EQ(RValue_GetKind(CallBuiltin("math_set_epsilon", {Num(0)}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(CallReal("math_get_epsilon", {}), 1e-11);
    // The earlier 1e-11 serves as the marker: it must survive each of these values, NaN included,
    // with no error reported.
    for (double ignored : {1.0, -0.1, 5.0, kNaN})
    {
        CallBuiltin("math_set_epsilon", {Num(ignored)});
        EXPECT_EQ(CallReal("math_get_epsilon", {}), 1e-11) << ignored;
    }
    CallBuiltin("math_set_epsilon", {Num(0.5)});
    EXPECT_EQ(Math_Epsilon, 0.5);
    // Value comparison follows it.
    EXPECT_TRUE(RValue_Equal(Num(1.0).get(), Num(1.4).get()));
}
} // namespace

// The generic comparison of two values and the comparison operators built
// on it. Results: negative less, 0 equal, positive greater, and
// RVALUE_NOT_COMPARABLE when the kinds cannot be ordered.
#pragma once

#include "runtime/code/RValue.h"

#include <cmath>
#include <cstdint>

constexpr int RVALUE_NOT_COMPARABLE = -2;

// Tolerance of the comparison operators, set by math_set_epsilon.
extern double Math_Epsilon;

int CompareRValues(const RValue* left, const RValue* right, double epsilon, bool report);

// The comparison operators decide number operands themselves: with d the
// difference of the two numbers and NaN left to the general comparison (its
// infinity rule), the result is 0 when |d| <= epsilon, else the sign of d.
// The relations below are that rule written out for each operator.
namespace NumberCompare
{
inline bool Equal(double d, double epsilon) { return std::fabs(d) <= epsilon; }
inline bool Less(double d, double epsilon) { return d < 0 && d < -epsilon; }
inline bool Greater(double d, double epsilon) { return d >= 0 && d > epsilon; }
inline bool NotEqual(double d, double epsilon) { return !Equal(d, epsilon); }
inline bool NotLess(double d, double epsilon) { return !Less(d, epsilon); }
inline bool NotGreater(double d, double epsilon) { return !Greater(d, epsilon); }

// The difference of two number values, false when either is not a number
// or the difference is NaN.
inline bool Difference(const RValue* left, const RValue* right, double* d)
{
    if (!RValue_BothNumbers(left, right))
        return false;
    *d = left->real - right->real;
    return !std::isnan(*d);
}

// The same with a constant right operand, which compares as a number.
inline bool Difference(const RValue* left, double right, double* d)
{
    if (left->kind != VALUE_REAL)
        return false;
    *d = left->real - right;
    return !std::isnan(*d);
}

// The general comparison gets copies of value operands, so that a value
// whose address never leaves the inline code can live in registers.
inline RValue Operand(const RValue* v) { return *v; }
inline int32_t Operand(int32_t v) { return v; }
inline double Operand(double v) { return v; }
inline const RValue* Address(const RValue& v) { return &v; }
inline int32_t Address(int32_t v) { return v; }
inline double Address(double v) { return v; }

// An operator's answer: the relation on the difference of number operands,
// else the general comparison.
template <bool (*Relation)(double, double), typename Right>
inline bool Decide(const RValue* left, Right right, bool (*general)(const RValue*, Right))
{
    double d;
    if (Difference(left, right, &d))
        return Relation(d, Math_Epsilon);
    const RValue l = *left;
    const auto r = Operand(right);
    return general(&l, Address(r));
}
} // namespace NumberCompare

// The comparison operators for every kind pair; the inline operators below
// decide number operands themselves and call these for the rest.
bool RValue_EqualGeneral(const RValue* left, const RValue* right);
bool RValue_EqualIntGeneral(const RValue* left, int32_t right);
bool RValue_NotEqualIntGeneral(const RValue* left, int32_t right);
bool RValue_LessGeneral(const RValue* left, const RValue* right);
bool RValue_LessIntGeneral(const RValue* left, int32_t right);
bool RValue_LessEqualGeneral(const RValue* left, const RValue* right);
bool RValue_LessEqualIntGeneral(const RValue* left, int32_t right);
bool RValue_LessEqualRealGeneral(const RValue* left, double right);
bool RValue_GreaterGeneral(const RValue* left, const RValue* right);
bool RValue_GreaterIntGeneral(const RValue* left, int32_t right);
bool RValue_GreaterRealGeneral(const RValue* left, double right);
bool RValue_GreaterEqualGeneral(const RValue* left, const RValue* right);
bool RValue_GreaterEqualIntGeneral(const RValue* left, int32_t right);

// An int64 constant compares as an int64 value: no number fast path.
bool RValue_LessInt64(const RValue* left, int64_t right);
bool RValue_LessEqualInt64(const RValue* left, int64_t right);
bool RValue_GreaterInt64(const RValue* left, int64_t right);

inline bool RValue_Equal(const RValue* left, const RValue* right)
{
    return NumberCompare::Decide<NumberCompare::Equal>(left, right, RValue_EqualGeneral);
}
inline bool RValue_Less(const RValue* left, const RValue* right)
{
    return NumberCompare::Decide<NumberCompare::Less>(left, right, RValue_LessGeneral);
}
inline bool RValue_LessEqual(const RValue* left, const RValue* right)
{
    return NumberCompare::Decide<NumberCompare::NotGreater>(left, right, RValue_LessEqualGeneral);
}
inline bool RValue_Greater(const RValue* left, const RValue* right)
{
    return NumberCompare::Decide<NumberCompare::Greater>(left, right, RValue_GreaterGeneral);
}
inline bool RValue_GreaterEqual(const RValue* left, const RValue* right)
{
    return NumberCompare::Decide<NumberCompare::NotLess>(left, right, RValue_GreaterEqualGeneral);
}
inline bool RValue_EqualInt(const RValue* left, int32_t right)
{
    return NumberCompare::Decide<NumberCompare::Equal>(left, right, RValue_EqualIntGeneral);
}
inline bool RValue_NotEqualInt(const RValue* left, int32_t right)
{
    return NumberCompare::Decide<NumberCompare::NotEqual>(left, right, RValue_NotEqualIntGeneral);
}
inline bool RValue_LessInt(const RValue* left, int32_t right)
{
    return NumberCompare::Decide<NumberCompare::Less>(left, right, RValue_LessIntGeneral);
}
inline bool RValue_LessEqualInt(const RValue* left, int32_t right)
{
    return NumberCompare::Decide<NumberCompare::NotGreater>(left, right, RValue_LessEqualIntGeneral);
}
inline bool RValue_LessEqualReal(const RValue* left, double right)
{
    return NumberCompare::Decide<NumberCompare::NotGreater>(left, right, RValue_LessEqualRealGeneral);
}
inline bool RValue_GreaterInt(const RValue* left, int32_t right)
{
    return NumberCompare::Decide<NumberCompare::Greater>(left, right, RValue_GreaterIntGeneral);
}
inline bool RValue_GreaterReal(const RValue* left, double right)
{
    return NumberCompare::Decide<NumberCompare::Greater>(left, right, RValue_GreaterRealGeneral);
}
inline bool RValue_GreaterEqualInt(const RValue* left, int32_t right)
{
    return NumberCompare::Decide<NumberCompare::NotLess>(left, right, RValue_GreaterEqualIntGeneral);
}

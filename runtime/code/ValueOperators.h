// Arithmetic on values. The in-place operators change and return the left
// value; the two-operand forms write a new value into uninitialised result
// storage. Errors go through ReportError.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// The operators for every kind pair, errors included; the inline operators
// below take number operands themselves and call these for the rest.
RValue* RValue_AddAssignGeneral(RValue* left, const RValue* right);
RValue* RValue_AddAssignIntGeneral(RValue* left, int32_t right);
RValue* RValue_AddAssignRealGeneral(RValue* left, double right);
RValue* RValue_SubAssignGeneral(RValue* left, const RValue* right);
RValue* RValue_MulAssignGeneral(RValue* left, const RValue* right);
RValue* RValue_DivAssignGeneral(RValue* left, const RValue* right);
RValue* RValue_PreIncrementGeneral(RValue* value);
RValue* RValue_PreDecrementGeneral(RValue* value);

// The general two-operand forms return the new value, which the inline forms
// store: a result that comes back in registers is read by the code after an
// inline operator without a trip through memory.
RValue RValue_AddGeneral(const RValue* left, const RValue* right);
RValue RValue_SubGeneral(const RValue* left, const RValue* right);
RValue RValue_MulGeneral(const RValue* left, const RValue* right);
RValue RValue_AddIntGeneral(const RValue* left, int32_t right);
RValue RValue_SubIntGeneral(const RValue* left, int32_t right);
RValue RValue_MulIntGeneral(const RValue* left, int32_t right);
RValue RValue_IntAddGeneral(int32_t left, const RValue* right);
RValue RValue_RealSubGeneral(double left, const RValue* right);

// Without a number fast path: the remainder's fmod is a call of its own, and
// an int64 constant is no number.
RValue* RValue_ModAssign(RValue* left, const RValue* right);
RValue* RValue_AddInt64(RValue* result, const RValue* left, int64_t right);
RValue* RValue_Int64Mul(RValue* result, int64_t left, const RValue* right);

namespace ValueFastPath
{
inline bool IsNumber(const RValue* v) { return v->kind == VALUE_REAL; }

// A result computed from number operands.
inline RValue Number(uint32_t flags, double d)
{
    RValue v;
    v.real = d;
    v.flags = flags;
    v.kind = VALUE_REAL;
    return v;
}

// The general forms get copies of their operands: a value whose address
// never leaves the inline code can live in registers. A copy borrows the
// payload: it is neither counted nor released.
struct Copy
{
    explicit Copy(const RValue* v) : value(*v) {}
    const RValue* Address() const { return &value; }
    RValue value;
};

// An in-place general form on a copy, stored back once it returns.
template <typename... Args>
inline RValue* InPlace(RValue* value, RValue* (*general)(RValue*, Args...), Args... args)
{
    RValue work = *value;
    general(&work, args...);
    *value = work;
    return value;
}
} // namespace ValueFastPath

inline RValue* RValue_AddAssign(RValue* left, const RValue* right)
{
    if (!RValue_BothNumbers(left, right))
        return RValue_AddAssignGeneral(left, right);
    left->real += right->real;
    return left;
}
inline RValue* RValue_AddAssignInt(RValue* left, int32_t right)
{
    if (!ValueFastPath::IsNumber(left))
        return ValueFastPath::InPlace(left, RValue_AddAssignIntGeneral, right);
    left->real += right;
    return left;
}
inline RValue* RValue_AddAssignReal(RValue* left, double right)
{
    if (!ValueFastPath::IsNumber(left))
        return ValueFastPath::InPlace(left, RValue_AddAssignRealGeneral, right);
    left->real += right;
    return left;
}
inline RValue* RValue_SubAssign(RValue* left, const RValue* right)
{
    if (!RValue_BothNumbers(left, right))
        return RValue_SubAssignGeneral(left, right);
    left->real -= right->real;
    return left;
}
inline RValue* RValue_MulAssign(RValue* left, const RValue* right)
{
    if (!RValue_BothNumbers(left, right))
        return RValue_MulAssignGeneral(left, right);
    left->real *= right->real;
    return left;
}
inline RValue* RValue_DivAssign(RValue* left, const RValue* right)
{
    if (!RValue_BothNumbers(left, right))
        return RValue_DivAssignGeneral(left, right);
    left->real /= right->real;
    return left;
}
inline RValue* RValue_PreIncrement(RValue* value)
{
    if (!ValueFastPath::IsNumber(value))
        return ValueFastPath::InPlace(value, RValue_PreIncrementGeneral);
    value->real += 1;
    return value;
}
inline RValue* RValue_PreDecrement(RValue* value)
{
    if (!ValueFastPath::IsNumber(value))
        return ValueFastPath::InPlace(value, RValue_PreDecrementGeneral);
    value->real -= 1;
    return value;
}

// A two-operand result carries the left operand's flags, as a copy of it would.
inline RValue* RValue_Add(RValue* result, const RValue* left, const RValue* right)
{
    *result = RValue_BothNumbers(left, right) ? ValueFastPath::Number(left->flags, left->real + right->real)
                                              : RValue_AddGeneral(ValueFastPath::Copy(left).Address(), ValueFastPath::Copy(right).Address());
    return result;
}
inline RValue* RValue_Sub(RValue* result, const RValue* left, const RValue* right)
{
    *result = RValue_BothNumbers(left, right) ? ValueFastPath::Number(left->flags, left->real - right->real)
                                              : RValue_SubGeneral(ValueFastPath::Copy(left).Address(), ValueFastPath::Copy(right).Address());
    return result;
}
inline RValue* RValue_Mul(RValue* result, const RValue* left, const RValue* right)
{
    *result = RValue_BothNumbers(left, right) ? ValueFastPath::Number(left->flags, left->real * right->real)
                                              : RValue_MulGeneral(ValueFastPath::Copy(left).Address(), ValueFastPath::Copy(right).Address());
    return result;
}
inline RValue* RValue_AddInt(RValue* result, const RValue* left, int32_t right)
{
    *result = ValueFastPath::IsNumber(left) ? ValueFastPath::Number(left->flags, left->real + right)
                                            : RValue_AddIntGeneral(ValueFastPath::Copy(left).Address(), right);
    return result;
}
inline RValue* RValue_SubInt(RValue* result, const RValue* left, int32_t right)
{
    *result = ValueFastPath::IsNumber(left) ? ValueFastPath::Number(left->flags, left->real - right)
                                            : RValue_SubIntGeneral(ValueFastPath::Copy(left).Address(), right);
    return result;
}
inline RValue* RValue_MulInt(RValue* result, const RValue* left, int32_t right)
{
    *result = ValueFastPath::IsNumber(left) ? ValueFastPath::Number(left->flags, left->real * right)
                                            : RValue_MulIntGeneral(ValueFastPath::Copy(left).Address(), right);
    return result;
}
// A constant left operand is a fresh number without flags.
inline RValue* RValue_IntAdd(RValue* result, int32_t left, const RValue* right)
{
    *result = ValueFastPath::IsNumber(right) ? ValueFastPath::Number(0, left + right->real)
                                             : RValue_IntAddGeneral(left, ValueFastPath::Copy(right).Address());
    return result;
}
inline RValue* RValue_RealSub(RValue* result, double left, const RValue* right)
{
    *result = ValueFastPath::IsNumber(right) ? ValueFastPath::Number(0, left - right->real)
                                             : RValue_RealSubGeneral(left, ValueFastPath::Copy(right).Address());
    return result;
}

// Reports "invalid type for <op> lhs=... (type=...), rhs=... (type=...)".
void RValue_ReportOperatorTypeError(const char* operatorText, const RValue* left, const RValue* right);

// Arithmetic on values. The in-place operators change and return the left
// value; the two-operand forms write a new value into uninitialised result
// storage. Errors go through ReportError.
#pragma once

#include "runtime/Code/RValue.h"

#include <cstdint>

RValue* RValue_AddAssign(RValue* left, const RValue* right);
RValue* RValue_AddAssignInt(RValue* left, int32_t right);
RValue* RValue_AddAssignReal(RValue* left, double right);
RValue* RValue_SubAssign(RValue* left, const RValue* right);
RValue* RValue_MulAssign(RValue* left, const RValue* right);
RValue* RValue_DivAssign(RValue* left, const RValue* right);
RValue* RValue_ModAssign(RValue* left, const RValue* right);
RValue* RValue_PreIncrement(RValue* value);
RValue* RValue_PreDecrement(RValue* value);

RValue* RValue_Add(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_Sub(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_Mul(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_AddInt(RValue* result, const RValue* left, int32_t right);
RValue* RValue_SubInt(RValue* result, const RValue* left, int32_t right);
RValue* RValue_MulInt(RValue* result, const RValue* left, int32_t right);
RValue* RValue_AddInt64(RValue* result, const RValue* left, int64_t right);
RValue* RValue_IntAdd(RValue* result, int32_t left, const RValue* right);
RValue* RValue_RealSub(RValue* result, double left, const RValue* right);
RValue* RValue_Int64Mul(RValue* result, int64_t left, const RValue* right);

// Reports "invalid type for <op> lhs=... (type=...), rhs=... (type=...)".
void RValue_ReportOperatorTypeError(const char* operatorText, const RValue* left, const RValue* right);

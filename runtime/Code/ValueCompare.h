// The generic comparison of two values and the comparison operators built
// on it. Results: negative less, 0 equal, positive greater, and
// RVALUE_NOT_COMPARABLE when the kinds cannot be ordered.
#pragma once

#include "runtime/Code/RValue.h"

#include <cstdint>

constexpr int RVALUE_NOT_COMPARABLE = -2;

// Tolerance of the comparison operators, set by math_set_epsilon.
extern double Math_Epsilon;

int CompareRValues(const RValue* left, const RValue* right, double epsilon, bool report);

bool RValue_Equal(const RValue* left, const RValue* right);
bool RValue_EqualInt(const RValue* left, int32_t right);
bool RValue_NotEqualInt(const RValue* left, int32_t right);
bool RValue_Less(const RValue* left, const RValue* right);
bool RValue_LessInt(const RValue* left, int32_t right);
bool RValue_LessInt64(const RValue* left, int64_t right);
bool RValue_LessEqual(const RValue* left, const RValue* right);
bool RValue_LessEqualInt(const RValue* left, int32_t right);
bool RValue_LessEqualReal(const RValue* left, double right);
bool RValue_LessEqualInt64(const RValue* left, int64_t right);
bool RValue_Greater(const RValue* left, const RValue* right);
bool RValue_GreaterInt(const RValue* left, int32_t right);
bool RValue_GreaterReal(const RValue* left, double right);
bool RValue_GreaterInt64(const RValue* left, int64_t right);
bool RValue_GreaterEqual(const RValue* left, const RValue* right);
bool RValue_GreaterEqualInt(const RValue* left, int32_t right);

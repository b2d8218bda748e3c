// Conversions of a value to the native types, its hash key and the name of
// its kind. Failures are reported through ReportError; when the report
// returns (errors silenced) the stated fallback is the result.
#pragma once

#include "runtime/code/RValue.h"

#include <cmath>
#include <cstdint>

bool RValue_ToBool(const RValue* v);
int32_t RValue_ToInt32(const RValue* v);
int64_t RValue_ToInt64(const RValue* v);
double RValue_ToReal(const RValue* v);
int64_t RValue_ToPointer(const RValue* v);

// The short form inlined by game code: a number's payload, else the full conversion.
inline double RValue_Real(const RValue* v) { return v->kind == VALUE_REAL ? v->real : RValue_ToReal(v); }

uint32_t RValue_GetHash(const RValue* v);
const char* RValue_KindName(const RValue* v);

// Truncation toward zero; NaN gives 0 and out-of-range values saturate.
inline int64_t Real_TruncToInt64(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775808.0)
        return INT64_MAX;
    if (d < -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(d);
}

// Truncation toward zero; NaN and values outside the int32 range give INT32_MIN.
inline int32_t Real_TruncToInt32(double d)
{
    if (!(d > -2147483649.0 && d < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(d);
}

/*
 * Builds the one-argument builtins by wrapping a plain double-to-double function in
 * Math_UnaryBuiltin, which reads argument 0 and stores what the function returns. Math_Abs,
 * Math_Sign and Math_Round serve both as wrapped functions and as direct calls without an RValue,
 * so a change to one shows up on both routes. The builtins with several arguments read them from
 * left to right and compute in place.
 */
#include "library/builtins/Math_Elementary.h"

#include "base/console/ReportError.h"

#include <algorithm>
#include <cmath>

namespace
{
// 2^63: the first magnitude a signed 64-bit integer cannot hold.
constexpr double kInt64Limit = 9223372036854775808.0;

double Floor(double x) { return std::floor(x); }
double Ceil(double x) { return std::ceil(x); }
// Truncation goes towards zero, so the fraction keeps the sign of x: -2.75 gives -0.75.
double Frac(double x) { return x - std::trunc(x); }
double Sqr(double x) { return x * x; }
double Exp(double x) { return std::exp(x); }
double Ln(double x) { return std::log(x); }
double Log2(double x) { return std::log(x) / std::log(2.0); }
double Log10(double x) { return std::log10(x); }

double Sqrt(double x)
{
    if (std::isnan(x))
        ReportError("Cannot apply sqrt to NaN");
    else if (x < 0.0)
        ReportError("Cannot apply sqrt to negative number.");
    // Still reached when the report returns; a negative number then gives NaN, while -0 passes
    // unreported.
    return std::sqrt(x);
}
} // namespace

double Math_Abs(double x)
{
    return std::fabs(x);
}

double Math_Sign(double x)
{
    if (x > 0.0)
        return 1.0;
    return x == 0.0 ? 0.0 : -1.0;
}

double Math_Round(double x)
{
    // NaN would fail the magnitude test below and reach the integer cast, which is undefined for
    // it.
    if (!std::isfinite(x))
        return x;
    const double whole = std::nearbyint(x);
    // Such magnitudes are whole already and would not fit the integer.
    if (std::fabs(whole) >= kInt64Limit)
        return whole;
    return static_cast<double>(static_cast<int64_t>(whole));
}

const TSLBuiltinFunction F_Abs = Math_UnaryBuiltin<Math_Abs>;
const TSLBuiltinFunction F_Round = Math_UnaryBuiltin<Math_Round>;
const TSLBuiltinFunction F_Floor = Math_UnaryBuiltin<Floor>;
const TSLBuiltinFunction F_Ceil = Math_UnaryBuiltin<Ceil>;
const TSLBuiltinFunction F_Sign = Math_UnaryBuiltin<Math_Sign>;
const TSLBuiltinFunction F_Frac = Math_UnaryBuiltin<Frac>;
const TSLBuiltinFunction F_Sqrt = Math_UnaryBuiltin<Sqrt>;
const TSLBuiltinFunction F_Sqr = Math_UnaryBuiltin<Sqr>;
const TSLBuiltinFunction F_Exp = Math_UnaryBuiltin<Exp>;
const TSLBuiltinFunction F_Ln = Math_UnaryBuiltin<Ln>;
const TSLBuiltinFunction F_Log2 = Math_UnaryBuiltin<Log2>;
const TSLBuiltinFunction F_Log10 = Math_UnaryBuiltin<Log10>;

void F_Power(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double x = Arg_GetReal(args, 0);
    RValue_FromReal(&result, std::pow(x, Arg_GetReal(args, 1)));
}

void F_Logn(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double n = Arg_GetReal(args, 0);
    RValue_FromReal(&result, std::log(Arg_GetReal(args, 1)) / std::log(n));
}

void F_Clamp(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double v = Arg_GetReal(args, 0);
    const double lo = Arg_GetReal(args, 1);
    const double hi = Arg_GetReal(args, 2);
    // The upper bound is applied last, so it wins when the bounds cross: v = 5, lo = 10, hi = 3
    // goes to 10, then 3.
    RValue_FromReal(&result, std::min(std::max(v, lo), hi));
}

void F_Lerp(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double a = Arg_GetReal(args, 0);
    const double b = Arg_GetReal(args, 1);
    // The amount is not limited to 0..1: from 10 to 20 by 1.5 gives 25.
    RValue_FromReal(&result, (b - a) * Arg_GetReal(args, 2) + a);
}

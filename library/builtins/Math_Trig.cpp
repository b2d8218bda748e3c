/*
 * Implements the trigonometric builtins as plain double-to-double functions wrapped by
 * Math_UnaryBuiltin, plus three builtins written out by hand. Sine, cosine and tangent in degrees
 * convert the angle first and then use the radian function; the inverse degree forms convert the
 * result instead. Both inverse sines and both inverse cosines pass through InUnitRange, which
 * reads the shared Math_Epsilon on each call.
 */
#include "library/builtins/Math_Trig.h"

#include "base/console/ReportError.h"
#include "runtime/code/ValueCompare.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double kPi = 3.141592653589793;

double RadToDeg(double radians)
{
    return radians * 180.0 / kPi;
}

// The inverse functions accept x within the math epsilon of [-1, 1] and
// clamp it there; anything else (NaN included) is the function's error.
bool InUnitRange(double& x, const char* message)
{
    // NaN fails both comparisons and so reaches the error. With an epsilon of 0.001, 1.0005 passes
    // and becomes 1.0, while 1.002 is refused.
    if (x >= -1.0 - Math_Epsilon && x <= 1.0 + Math_Epsilon)
    {
        x = x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x);
        return true;
    }
    ReportError("%s", message);
    return false;
}

constexpr const char* kArcsinError = "Error in function arcsin().";
constexpr const char* kArccosError = "Error in function arccos().";

double Asin(double x)
{
    // If ReportError returns, the result is NaN, and RadToDeg keeps it NaN for the degree form.
    return InUnitRange(x, kArcsinError) ? std::asin(x) : std::numeric_limits<double>::quiet_NaN();
}

double Acos(double x)
{
    return InUnitRange(x, kArccosError) ? std::acos(x) : std::numeric_limits<double>::quiet_NaN();
}

double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double Atan(double x) { return std::atan(x); }
double Dsin(double x) { return std::sin(Math_DegToRad(x)); }
double Dcos(double x) { return std::cos(Math_DegToRad(x)); }
double Dtan(double x) { return std::tan(Math_DegToRad(x)); }
double Darcsin(double x) { return RadToDeg(Asin(x)); }
double Darccos(double x) { return RadToDeg(Acos(x)); }
double Darctan(double x) { return RadToDeg(std::atan(x)); }
} // namespace

const TSLBuiltinFunction F_Sin = Math_UnaryBuiltin<Sin>;
const TSLBuiltinFunction F_Cos = Math_UnaryBuiltin<Cos>;
const TSLBuiltinFunction F_Tan = Math_UnaryBuiltin<Tan>;
const TSLBuiltinFunction F_Arccos = Math_UnaryBuiltin<Acos>;
const TSLBuiltinFunction F_Arctan = Math_UnaryBuiltin<Atan>;
const TSLBuiltinFunction F_Dsin = Math_UnaryBuiltin<Dsin>;
const TSLBuiltinFunction F_Dcos = Math_UnaryBuiltin<Dcos>;
const TSLBuiltinFunction F_Dtan = Math_UnaryBuiltin<Dtan>;
const TSLBuiltinFunction F_Darcsin = Math_UnaryBuiltin<Darcsin>;
const TSLBuiltinFunction F_Darccos = Math_UnaryBuiltin<Darccos>;
const TSLBuiltinFunction F_Darctan = Math_UnaryBuiltin<Darctan>;
const TSLBuiltinFunction F_DegToRad = Math_UnaryBuiltin<Math_DegToRad>;
const TSLBuiltinFunction F_RadToDeg = Math_UnaryBuiltin<RadToDeg>;

double Math_DegToRad(double degrees)
{
    return degrees * kPi / 180.0;
}

void F_Arcsin(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The float is widened again, so 0.1 reaches Asin as about 0.1000000015.
    RValue_FromReal(&result, Asin(static_cast<double>(Arg_GetFloat(args, 0))));
}

void F_Arctan2(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Reading y in its own statement fixes the order of the two argument reads.
    const double y = Arg_GetReal(args, 0);
    RValue_FromReal(&result, std::atan2(y, Arg_GetReal(args, 1)));
}

void F_Darctan2(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double y = Arg_GetReal(args, 0);
    // The signs of both arguments choose the quadrant: y = 1 and x = -1 give 135 degrees, not -45.
    RValue_FromReal(&result, RadToDeg(std::atan2(y, Arg_GetReal(args, 1))));
}

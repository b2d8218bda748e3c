/*
 * Computes distances, directions, vector components, dot products and angle differences for
 * scripts. Each builtin reads its arguments by position, calculates, and stores a real in the
 * result. Most work is done in single precision and widened only at the end; the plain dot
 * products use doubles throughout. Directions are in degrees, with 90 pointing towards negative y,
 * and the direction and lengthdir functions share that convention.
 */
#include "library/function/Math_Geometry.h"

#include <cmath>

namespace
{
constexpr float kPiF = 3.1415927f;
constexpr float kSnap = 1e-4f;

float RadiansF(float degrees)
{
    return degrees * kPiF / 180.0f;
}

// Drops a fraction smaller than the snap, keeping the whole part's sign
// (so a tiny negative product gives -0).
float Snap(float v)
{
    // Only a fraction just past the whole part is dropped: 5.00005 becomes 5, while 4.99995 stays,
    // because its whole part is 4.
    const float whole = std::trunc(v);
    return std::fabs(v - whole) < kSnap ? whole : v;
}

float Length2(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

float Length3(float x, float y, float z)
{
    return std::sqrt(x * x + y * y + z * z);
}

// Widening a float to double is exact, so scripts see the single-precision result with its
// rounding.
void SetFloat(RValue& result, float value)
{
    RValue_FromReal(&result, static_cast<double>(value));
}
} // namespace

float Math_LengthdirX(float len, float dir)
{
    return Snap(len * std::cos(RadiansF(dir)));
}

float Math_LengthdirY(float len, float dir)
{
    // The minus sign makes 90 degrees point to negative y: length 10 at direction 90 gives -10.
    return Snap(-(len * std::sin(RadiansF(dir))));
}

float Math_PointDirection(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    // A NaN dx also takes this branch, so NaN comes out instead of one of the fixed vertical
    // answers below.
    if (dx != 0.0f || std::isnan(dx))
    {
        const float a = std::atan2(dy, dx) * 180.0f / kPiF;
        // Flips atan2's sign and moves the result into 0 to 360. A step of (1, 1) gives a = 45 and
        // returns 315; (1, -1) gives a = -45 and returns 45.
        return a <= 0.0f ? -a : 360.0f - a;
    }
    // With dx zero the direction is straight along y, so exact constants avoid rounding. Two
    // identical points give 0.
    if (dy > 0.0f)
        return 270.0f;
    return dy < 0.0f ? 90.0f : 0.0f;
}

void F_PointDistance(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const float x1 = Arg_GetFloat(args, 0);
    const float y1 = Arg_GetFloat(args, 1);
    const float x2 = Arg_GetFloat(args, 2);
    const float y2 = Arg_GetFloat(args, 3);
    SetFloat(result, Length2(x2 - x1, y2 - y1));
}

void F_PointDirection(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const float x1 = Arg_GetFloat(args, 0);
    const float y1 = Arg_GetFloat(args, 1);
    const float x2 = Arg_GetFloat(args, 2);
    const float y2 = Arg_GetFloat(args, 3);
    SetFloat(result, Math_PointDirection(x1, y1, x2, y2));
}

void F_LengthdirX(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const float len = Arg_GetFloat(args, 0);
    SetFloat(result, Math_LengthdirX(len, Arg_GetFloat(args, 1)));
}

void F_LengthdirY(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const float len = Arg_GetFloat(args, 0);
    SetFloat(result, Math_LengthdirY(len, Arg_GetFloat(args, 1)));
}

void F_PointDistance3D(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const float x1 = Arg_GetFloat(args, 0);
    const float y1 = Arg_GetFloat(args, 1);
    const float z1 = Arg_GetFloat(args, 2);
    const float x2 = Arg_GetFloat(args, 3);
    const float y2 = Arg_GetFloat(args, 4);
    const float z2 = Arg_GetFloat(args, 5);
    SetFloat(result, Length3(x2 - x1, y2 - y1, z2 - z1));
}

void F_DotProduct(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double x1 = Arg_GetReal(args, 0);
    const double y1 = Arg_GetReal(args, 1);
    const double x2 = Arg_GetReal(args, 2);
    const double y2 = Arg_GetReal(args, 3);
    RValue_FromReal(&result, x1 * x2 + y1 * y2);
}

// Dividing by both lengths leaves the cosine of the angle between the vectors: (3, 4) and (4, 3)
// give 24 / (5 * 5) = 0.96.
void F_DotProductNormalised(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const float x1 = Arg_GetFloat(args, 0);
    const float y1 = Arg_GetFloat(args, 1);
    const float x2 = Arg_GetFloat(args, 2);
    const float y2 = Arg_GetFloat(args, 3);
    SetFloat(result, (x1 * x2 + y1 * y2) / (Length2(x1, y1) * Length2(x2, y2)));
}

void F_DotProduct3D(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double x1 = Arg_GetReal(args, 0);
    const double y1 = Arg_GetReal(args, 1);
    const double z1 = Arg_GetReal(args, 2);
    const double x2 = Arg_GetReal(args, 3);
    const double y2 = Arg_GetReal(args, 4);
    const double z2 = Arg_GetReal(args, 5);
    RValue_FromReal(&result, x1 * x2 + y1 * y2 + z1 * z2);
}

void F_DotProduct3DNormalised(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const float x1 = Arg_GetFloat(args, 0);
    const float y1 = Arg_GetFloat(args, 1);
    const float z1 = Arg_GetFloat(args, 2);
    const float x2 = Arg_GetFloat(args, 3);
    const float y2 = Arg_GetFloat(args, 4);
    const float z2 = Arg_GetFloat(args, 5);
    SetFloat(result, (x1 * x2 + y1 * y2 + z1 * z2) / (Length3(x1, y1, z1) * Length3(x2, y2, z2)));
}

// The inner fmod lies between -360 and 360, so adding 540 makes it positive before the second one.
// For 350 and 10: 340 + 540 = 880, which leaves 160, and minus 180 gives -20. A difference of
// exactly 180 comes out as -180.
void F_AngleDifference(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const float a = Arg_GetFloat(args, 0);
    const float b = Arg_GetFloat(args, 1);
    // fmod keeps the dividend's sign: the result lies in [-180, 180).
    SetFloat(result, std::fmod(std::fmod(a - b, 360.0f) + 540.0f, 360.0f) - 180.0f);
}

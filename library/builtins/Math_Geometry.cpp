/*
 * Computes distances, directions, offsets and dot products from coordinates given as separate
 * arguments. A builtin first gathers its arguments through Floats or Reals, then works on the
 * array by position: where it takes two points or vectors, the first half is one and the second
 * half the other. SetFloat widens a float result at the very end. The direction and offset
 * builtins go through the Math_ functions, so direct callers get the same float arithmetic.
 */
#include "library/builtins/Math_Geometry.h"

#include <array>
#include <cmath>

namespace
{
constexpr float kPiF = 3.1415927f;
constexpr float kSnap = 1e-4f;

float RadiansF(float degrees)
{
    // Multiplied before dividing; regrouping could round differently and shift results that must
    // repeat.
    return degrees * kPiF / 180.0f;
}

// Drops a fraction smaller than the snap, keeping the whole part's sign
// (so a tiny negative product gives -0).
float Snap(float v)
{
    // Truncation goes towards zero, so only a value just beyond a whole number snaps: 2.00005
    // becomes 2, but 1.99995 stays as it is.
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

// The first Count arguments, read in order (a type error names the first
// bad one).
template <int Count>
std::array<float, Count> Floats(const RValue* args)
{
    std::array<float, Count> values{};
    for (int i = 0; i < Count; ++i)
        values[static_cast<size_t>(i)] = Arg_GetFloat(args, i);
    return values;
}

template <int Count>
std::array<double, Count> Reals(const RValue* args)
{
    std::array<double, Count> values{};
    for (int i = 0; i < Count; ++i)
        values[static_cast<size_t>(i)] = Arg_GetReal(args, i);
    return values;
}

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
    return Snap(-(len * std::sin(RadiansF(dir))));
}

float Math_PointDirection(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    if (dx != 0.0f || std::isnan(dx))
    {
        // With y pointing down, atan2 grows clockwise on screen, hence the flip: dx = 1, dy = 1
        // gives a = 45 and returns 315, while dx = 1, dy = -1 gives -45 and returns 45.
        const float a = std::atan2(dy, dx) * 180.0f / kPiF;
        return a <= 0.0f ? -a : 360.0f - a;
    }
    // Straight down and straight up are answered exactly, without float rounding; two equal points
    // give 0.
    if (dy > 0.0f)
        return 270.0f;
    return dy < 0.0f ? 90.0f : 0.0f;
}

void F_PointDistance(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const auto p = Floats<4>(args);
    SetFloat(result, Length2(p[2] - p[0], p[3] - p[1]));
}

void F_PointDirection(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const auto p = Floats<4>(args);
    SetFloat(result, Math_PointDirection(p[0], p[1], p[2], p[3]));
}

void F_LengthdirX(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const auto p = Floats<2>(args);
    SetFloat(result, Math_LengthdirX(p[0], p[1]));
}

void F_LengthdirY(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const auto p = Floats<2>(args);
    SetFloat(result, Math_LengthdirY(p[0], p[1]));
}

void F_PointDistance3D(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const auto p = Floats<6>(args);
    SetFloat(result, Length3(p[3] - p[0], p[4] - p[1], p[5] - p[2]));
}

void F_DotProduct(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const auto p = Reals<4>(args);
    RValue_FromReal(&result, p[0] * p[2] + p[1] * p[3]);
}

void F_DotProductNormalised(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const auto p = Floats<4>(args);
    // A zero vector with a finite partner makes this 0 / 0, which is NaN.
    SetFloat(result, (p[0] * p[2] + p[1] * p[3]) / (Length2(p[0], p[1]) * Length2(p[2], p[3])));
}

void F_DotProduct3D(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const auto p = Reals<6>(args);
    RValue_FromReal(&result, p[0] * p[3] + p[1] * p[4] + p[2] * p[5]);
}

void F_DotProduct3DNormalised(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const auto p = Floats<6>(args);
    SetFloat(result, (p[0] * p[3] + p[1] * p[4] + p[2] * p[5]) /
                         (Length3(p[0], p[1], p[2]) * Length3(p[3], p[4], p[5])));
}

void F_AngleDifference(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The inner fmod lies in (-360, 360), so adding 540 keeps the second dividend positive. For 10
    // and 350: -340, then 200, then 20. A difference of exactly 180 comes out as -180.
    const auto p = Floats<2>(args);
    // fmod keeps the dividend's sign: the result lies in [-180, 180).
    SetFloat(result, std::fmod(std::fmod(p[0] - p[1], 360.0f) + 540.0f, 360.0f) - 180.0f);
}

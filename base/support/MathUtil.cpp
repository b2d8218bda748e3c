/*
 * Wraps floats into a range and measures zero-terminated 32-bit texts, which must not be null.
 */
#include "base/support/MathUtil.h"

#include <cmath>

float Math_WrapF(float a, float b)
{
    if (b <= 0.0f || (a >= 0.0f && a < b))
        return a;
    // The inner remainder can be negative, so b is added: -30 with b = 360 gives 330.
    return std::fmod(std::fmod(a, b) + b, b);
}

size_t StrLen32(const uint32_t* text)
{
    size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

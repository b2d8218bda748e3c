// The values that voices, emitters and the listener keep are finite, so
// that every frame's send to the mixer is one the mixer takes. For gains and
// pitches NaN counts as below their range (as the emitter gain and the play
// request's pitch take it) and infinities become the nearest finite value;
// coordinates that are not finite keep the value they had.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

// NaN gives low.
inline float Audio_Clamp(float value, float low, float high)
{
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

// Gains, offsets and the pitches of play requests: [0, largest float].
inline float Audio_NonNegative(float value)
{
    return Audio_Clamp(value, 0.0f, FLT_MAX);
}

// A coordinate that is not finite keeps the value it had: a point has no
// nearest finite place to NaN, and one at the float limit still overflows
// when the mixer turns it to the listener's axes.
inline float Audio_FiniteOr(float value, float previous)
{
    return std::isfinite(value) ? value : previous;
}

// A product of gains or pitches sent to the mixer: no overflow to infinity.
inline float Audio_FiniteProduct(double product)
{
    return static_cast<float>(std::min(product, static_cast<double>(FLT_MAX)));
}

// Glides a parameter towards its target by one pole per frame, so that a
// change does not click.
#pragma once

#include <cmath>

struct OnePoleSmoother
{
    // k: the effect's constant; e = exp(k) is the weight kept per frame.
    OnePoleSmoother(float value, float k)
        : target(value), oneMinusE(1.0f - std::exp(k)), e(std::exp(k)), current(value)
    {
    }

    float Step()
    {
        current = current * e + target * oneMinusE;
        return current;
    }

    float target;
    float oneMinusE;
    float e;
    float current;
};

// Glides a parameter to a new value in a fixed number of frames, linearly,
// so that a change does not click.
#pragma once

#include <cstdint>

struct LinearRamp
{
    static constexpr uint64_t kDefaultLength = 720; // 15 ms at 48000 Hz

    // Starts settled on the value, with no ramp running.
    explicit LinearRamp(float value) : target(value), current(value) {}

    void Set(float value)
    {
        target = value;
        remaining = length;
        step = (value - current) / static_cast<float>(length);
    }

    // Current and target become the value at once.
    void Settle(float value)
    {
        target = current = value;
        step = 0.0f;
        remaining = 0;
    }

    float Step()
    {
        if (remaining != 0) {
            current += step;
            --remaining;
        } else {
            current = target;
            step = 0.0f;
        }
        return current;
    }

    float target;
    float current;
    float step = 0.0f;
    uint64_t remaining = 0;
    uint64_t length = kDefaultLength;
};

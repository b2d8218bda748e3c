// A gain that glides linearly to a target over a time, advanced once per
// frame by its owner. Times are microseconds of the runner clock.
#pragma once

#include <cstdint>

class AudioFadeValue
{
public:
    explicit AudioFadeValue(float value = 1.0f);

    float Get() const { return m_current; }
    // Glides from the current value to target over ms milliseconds (at
    // once when ms <= 0).
    void SetTarget(float target, int64_t milliseconds);
    void SetTargetAt(float target, int64_t milliseconds, int64_t now);
    void Update();
    void UpdateAt(int64_t now);

private:
    float m_current;
    float m_start;
    float m_target;
    float m_delta = 0.0f;
    int64_t m_startTime = 0;
    int64_t m_endTime = 0;
    float m_inverseDuration = 0.0f;
};

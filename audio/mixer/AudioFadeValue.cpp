/*
 * Holds the start value, delta and time span set by SetTargetAt, from which UpdateAt works out the
 * current value for a given time.
 */
#include "audio/mixer/AudioFadeValue.h"

#include "audio/mixer/Mixer_Clock.h"

#include <algorithm>

AudioFadeValue::AudioFadeValue(float value) : m_current(value), m_start(value), m_target(value) {}

void AudioFadeValue::SetTarget(float target, int64_t milliseconds)
{
    SetTargetAt(target, milliseconds, Mixer_RunnerClock());
}

void AudioFadeValue::SetTargetAt(float target, int64_t milliseconds, int64_t now)
{
    m_target = target;
    if (milliseconds <= 0) {
        m_current = target;
        m_endTime = now;
        return;
    }
    // A new glide starts from where the last update left the value, so retargeting midway makes no
    // jump.
    m_start = m_current;
    m_delta = m_target - m_start;
    m_startTime = now;
    const int64_t duration = milliseconds * 1000;
    m_inverseDuration = 1.0f / static_cast<float>(duration);
    m_endTime = m_startTime + duration;
}

void AudioFadeValue::Update()
{
    UpdateAt(Mixer_RunnerClock());
}

void AudioFadeValue::UpdateAt(int64_t now)
{
    if (now < m_endTime) {
        // From 0 to 1 over 500 ms, 125000 microseconds in, t is 0.25 and so is the value.
        const float t = std::clamp(static_cast<float>(now - m_startTime) * m_inverseDuration, 0.0f, 1.0f);
        m_current = m_start + t * m_delta;
    } else {
        m_current = m_target;
    }
}

// A timeline: moments at whole steps, in ascending time, each with its code
// (an event record, or a script index shifted left by one with the low bit
// set).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CEvent;

class CTimeLine
{
public:
    void AddMoment(double time, uintptr_t code);

    int32_t GetMomentCount() const { return static_cast<int32_t>(m_times.size()); }
    double GetMomentTime(int32_t index) const { return m_times[static_cast<size_t>(index)]; }
    uintptr_t GetMomentEvent(int32_t index) const { return m_codes[static_cast<size_t>(index)]; }
    // The first moment whose time is >= t; the count when t is past the last.
    int32_t FirstMomentAtOrAfter(double t) const;
    // The last moment whose time is <= t; -1 when t is before the first.
    int32_t LastMomentAtOrBefore(double t) const;

private:
    std::vector<double> m_times;
    std::vector<uintptr_t> m_codes;
};

// Code values of moments.
inline bool TimeLineCode_IsScript(uintptr_t code)
{
    return (code & 1u) != 0;
}
inline int32_t TimeLineCode_ScriptIndex(uintptr_t code)
{
    return static_cast<int32_t>(code >> 1);
}
inline CEvent* TimeLineCode_Event(uintptr_t code)
{
    return reinterpret_cast<CEvent*>(code);
}

/*
 * Keeps two vectors in step, so that entry i of m_codes belongs to entry i of m_times. A moment
 * added at an existing time goes after those already there.
 */
#include "animation/CTimeLine.h"

#include <algorithm>

void CTimeLine::AddMoment(double time, uintptr_t code)
{
    // Kept in ascending time: the searches rely on it.
    const auto at = std::upper_bound(m_times.begin(), m_times.end(), time);
    // Taken before the insert, which may invalidate the iterator.
    const auto offset = at - m_times.begin();
    m_times.insert(at, time);
    m_codes.insert(m_codes.begin() + offset, code);
}

int32_t CTimeLine::FirstMomentAtOrAfter(double t) const
{
    return static_cast<int32_t>(std::lower_bound(m_times.begin(), m_times.end(), t) - m_times.begin());
}

int32_t CTimeLine::LastMomentAtOrBefore(double t) const
{
    // With times 0, 10, 10 and t = 10 this gives 3 - 1 = 2.
    return static_cast<int32_t>(std::upper_bound(m_times.begin(), m_times.end(), t) - m_times.begin()) - 1;
}

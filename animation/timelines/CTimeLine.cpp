/*
 * Keeps a timeline as two parallel arrays, steps and code entries, where one index names the same
 * moment in both. Lookups rely on the steps being in ascending order, so insertion and removal
 * shift both arrays alike. Script entries are odd numbers stored as pointers, so they must be
 * nulled before the owning array is asked to delete a slot.
 */
#include "animation/timelines/CTimeLine.h"


#include <algorithm>

CTimeLine::~CTimeLine()
{
    Clear();
}

int32_t CTimeLine::GetMomentTime(int32_t index) const
{
    return index >= 0 && index < GetMomentCount() ? m_steps[static_cast<size_t>(index)] : 0;
}

uintptr_t CTimeLine::GetMomentEvent(int32_t index) const
{
    if (index < 0 || index >= GetMomentCount())
        return 0;
    return reinterpret_cast<uintptr_t>(m_moments[static_cast<uint64_t>(index)]);
}

int32_t CTimeLine::FindMoment(int32_t step) const
{
    // After ClearMoment the last step can occur twice; the first of the two is returned.
    const auto at = std::find(m_steps.begin(), m_steps.end(), step);
    return at != m_steps.end() ? static_cast<int32_t>(at - m_steps.begin()) : -1;
}

// With steps 10, 20, 30, x = 15 gives 1 and x = 31 gives 3, which is one past the last moment.
int32_t CTimeLine::FirstMomentAtOrAfter(double x) const
{
    const auto at =
        std::lower_bound(m_steps.begin(), m_steps.end(), x, [](int32_t step, double v) { return step < v; });
    return static_cast<int32_t>(at - m_steps.begin());
}

// With steps 10, 20, 30, x = 15 gives 0, x = 20 gives 1 and x = 5 gives -1.
int32_t CTimeLine::LastMomentAtOrBefore(double x) const
{
    const auto at =
        std::upper_bound(m_steps.begin(), m_steps.end(), x, [](double v, int32_t step) { return v < step; });
    return static_cast<int32_t>(at - m_steps.begin()) - 1;
}

void CTimeLine::AddMomentScript(int32_t step, int32_t script)
{
    const auto at = std::upper_bound(m_steps.begin(), m_steps.end(), step);
    const auto index = static_cast<uint64_t>(at - m_steps.begin());
    m_steps.insert(at, step);
    m_moments.SetLength(m_moments.Length() + 1);
    // Moves from the top down so that no entry is overwritten before it is copied. Adding step 20
    // to 10, 30 gives index 1: entry 1 goes to 2, then slot 1 takes the new script.
    for (uint64_t i = m_moments.Length() - 1; i > index; --i)
        m_moments[i] = m_moments[i - 1];
    m_moments[index] = TimeLineCode_Event(TimeLineCode_FromScript(script));
}

void CTimeLine::SetMomentScript(int32_t step, int32_t script)
{
    const int32_t index = FindMoment(step);
    if (index < 0)
        return;
    // Order matters: a script tag is dropped first, then a real event is deleted, and only then is
    // the new tag stored.
    ForgetScript(index);
    m_moments.ClearSlot(static_cast<uint64_t>(index));
    m_moments[static_cast<uint64_t>(index)] = TimeLineCode_Event(TimeLineCode_FromScript(script));
}

void CTimeLine::ClearMoment(int32_t step)
{
    const int32_t count = GetMomentCount();
    if (count == 0)
        return;
    // When all steps are smaller the search gives the count; clamping keeps the next read inside
    // the array, and the comparison then rejects it.
    const int32_t index = std::min(FirstMomentAtOrAfter(step), count - 1);
    if (m_steps[static_cast<size_t>(index)] != step)
        return;
    ForgetScript(index);
    m_moments.ClearSlot(static_cast<uint64_t>(index));
    // Clearing 10 in 10, 20, 30 leaves the steps 20, 30, 30, the last without code.
    for (int32_t i = index; i + 1 < count; ++i)
    {
        m_moments[static_cast<uint64_t>(i)] = m_moments[static_cast<uint64_t>(i + 1)];
        m_steps[static_cast<size_t>(i)] = m_steps[static_cast<size_t>(i + 1)];
    }
    // The last entry was copied down, so nulling it leaves one owner for the event.
    m_moments[static_cast<uint64_t>(count - 1)] = nullptr;
}

void CTimeLine::Clear()
{
    for (int32_t i = 0; i < GetMomentCount(); ++i)
        ForgetScript(i);
    m_moments.Clear();
    m_steps.clear();
}

void CTimeLine::SetMomentCount(int32_t count)
{
    Clear();
    m_moments.SetLength(static_cast<uint64_t>(count));
    m_steps.assign(static_cast<size_t>(count), 0);
}

// The index must lie below the count given to SetMomentCount; it is not checked.
void CTimeLine::SetMoment(int32_t index, int32_t step, CEvent* event)
{
    m_steps[static_cast<size_t>(index)] = step;
    m_moments[static_cast<uint64_t>(index)] = event;
}

void CTimeLine::ForgetScript(int32_t index)
{
    if (TimeLineCode_IsScript(GetMomentEvent(index)))
        m_moments[static_cast<uint64_t>(index)] = nullptr;
}

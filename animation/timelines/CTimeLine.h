// A timeline: moments at steps, in ascending step order, each with its
// code: an event record (owned by the timeline) or a script index tagged
// as (script index x 2) + 1, told apart by the lowest bit; 0 for a moment
// without code.
#pragma once

#include "base/containers/cArray.h"
#include "world/objects/Event.h"

#include <cstdint>
#include <vector>

class CTimeLine
{
public:
    CTimeLine() = default;
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    int32_t GetMomentCount() const { return static_cast<int32_t>(m_steps.size()); }
    // The moment's step; 0 for an index outside the moments.
    int32_t GetMomentTime(int32_t index) const;
    // The moment's code entry; 0 for an index outside the moments.
    uintptr_t GetMomentEvent(int32_t index) const;
    // The moment at exactly this step, or -1.
    int32_t FindMoment(int32_t step) const;
    // The first moment whose step is >= x; the count when none.
    int32_t FirstMomentAtOrAfter(double x) const;
    // The last moment whose step is <= x; -1 when none.
    int32_t LastMomentAtOrBefore(double x) const;

    // Inserts a script moment for a step that has none yet.
    void AddMomentScript(int32_t step, int32_t script);
    // Replaces the code of the moment at exactly this step by the script.
    void SetMomentScript(int32_t step, int32_t script);
    // Removes the code of the moment at exactly this step: the later
    // moments move down and the last one is left without code (the count
    // and the last step stay).
    void ClearMoment(int32_t step);
    // Deletes every moment.
    void Clear();

    // Loading: count moments without code, then each set in file order,
    // the timeline taking over the event.
    void SetMomentCount(int32_t count);
    void SetMoment(int32_t index, int32_t step, CEvent* event);

private:
    // Drops a tagged entry so that the owning array deletes only events.
    void ForgetScript(int32_t index);

    cOwningArrayDelete<CEvent*> m_moments;
    std::vector<int32_t> m_steps;
};

inline uintptr_t TimeLineCode_FromScript(int32_t script)
{
    return static_cast<uintptr_t>(script) * 2u + 1u;
}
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

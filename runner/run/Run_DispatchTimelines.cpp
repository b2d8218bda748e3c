#include "animation/timelines/CTimeLine.h"
#include "animation/timelines/TimeLine_Perform.h"
#include "runner/run/Run_Dispatch.h"
#include "world/objects/Run_EventWalk.h"
#include "world/rooms/Run_Room.h"

namespace
{
// Runs the moments that the position passes at its speed (at speed 0, those
// between the previous and the current position).
void RunMoments(CInstance* instance, const CTimeLine& timeline, int32_t index, float previous, float position,
                float speed)
{
    if (speed >= 0.0f)
    {
        const float from = speed == 0.0f ? previous : position;
        const float to = speed == 0.0f ? position : position + speed;
        const int32_t end = timeline.FirstMomentAtOrAfter(to);
        for (int32_t m = timeline.FirstMomentAtOrAfter(from); m < end; ++m)
            PerformTimelineMoment(instance, instance, index, m);
        return;
    }
    // Backwards: the moments in (position + speed, position], the mirror of
    // the forward range, so that a moment at the new position runs in the
    // next step and moment 0 is reached too.
    const int32_t stop = timeline.LastMomentAtOrBefore(position + speed);
    for (int32_t m = timeline.LastMomentAtOrBefore(position); m > stop; --m)
        PerformTimelineMoment(instance, instance, index, m);
}

void Loop(CPathAndTimeline& state, const CTimeLine& timeline)
{
    const auto last = static_cast<float>(timeline.GetMomentTime(timeline.GetMomentCount() - 1));
    if (state.timelineSpeed >= 0.0f && state.timelinePosition > last)
        state.timelinePosition = 0.0f;
    else if (state.timelineSpeed < 0.0f && state.timelinePosition < 0.0f)
        state.timelinePosition = last;
}

void AdvanceTimeline(CInstance* instance)
{
    CPathAndTimeline* state = instance->m_pPathAndTimeline;
    if ((instance->m_instanceFlags & INSTANCE_TIMELINE_RUNNING) == 0 || state == nullptr || state->timelineIndex < 0)
        return;
    const int32_t index = state->timelineIndex;
    const CTimeLine* timeline = Run_FindTimeline(index);
    if (timeline == nullptr || timeline->GetMomentCount() == 0)
        return;
    const float position = state->timelinePosition;
    const float speed = state->timelineSpeed;
    RunMoments(instance, *timeline, index, state->timelinePrevious, position, speed);
    // A moment that set the position keeps it.
    if (state->timelinePosition == position)
        state->timelinePosition = position + speed;
    state->timelinePrevious = position;
    // A moment may have deleted the timeline: the loop asks the index anew.
    const CTimeLine* now = Run_FindTimeline(index);
    if ((instance->m_instanceFlags & INSTANCE_TIMELINE_LOOPS) != 0 && now != nullptr)
        Loop(*state, *now);
}
} // namespace

void Event_DispatchTimelines()
{
    const uint64_t pass = Run_TakeEventPass();
    const RunRoomAccess& room = Run_Room();
    for (CInstance* instance = room.activeHead(); instance != nullptr;)
    {
        // Taken first: a moment may destroy its own instance.
        CInstance* next = room.activeNext(instance);
        if (instance->m_creationPass <= pass && (instance->m_instanceFlags & kEventWalkSkipped) == 0)
            AdvanceTimeline(instance);
        instance = next;
    }
}

/*
 * Runs one moment of a timeline, found through the replaceable lookup, as the current event. Its
 * code entry decides whether a script or an event record is executed.
 */
#include "animation/timelines/TimeLine_Perform.h"

#include "animation/timelines/CTimeLine.h"
#include "animation/timelines/TimeLine_Table.h"
#include "base/test/TestHooks.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/Script_Perform.h"
#include "runtime/registry/Run_NewRoom.h"
#include "world/objects/Event.h"

namespace
{
TimelineLookup s_timelineLookup = nullptr;
} // namespace

CTimeLine* Run_FindTimeline(int32_t index)
{
    // Setting the hook to null brings back the table lookup.
    return s_timelineLookup != nullptr ? s_timelineLookup(index) : TimeLine_Data(index);
}

void TestHooks_SetTimelineLookup(TimelineLookup lookup)
{
    s_timelineLookup = lookup;
}

void PerformTimelineMoment(ZqObjectBase* self, ZqObjectBase* other, int32_t timelineIndex, int32_t moment)
{
    // Once a room change is pending, no further moment runs.
    if (g_NewRoom != ROOM_CHANGE_NONE)
        return;
    const CTimeLine* timeline = Run_FindTimeline(timelineIndex);
    if (timeline == nullptr || moment < 0 || moment >= timeline->GetMomentCount())
        return;
    const uintptr_t code = timeline->GetMomentEvent(moment);
    if (code == 0)
        return;
    // Has to stay in scope while the code below runs, since that code runs as this event.
    CurrentEventScope state(timelineIndex, EVENT_TYPE_TIMELINE_MOMENT,
                            static_cast<int32_t>(timeline->GetMomentTime(moment)));
    // Script 5 is stored as 11: the low bit is set, and 11 >> 1 gives 5 back. Script 0 is stored
    // as 1, so it differs from a moment without code.
    if (TimeLineCode_IsScript(code))
        Script_Perform(TimeLineCode_ScriptIndex(code), self, other, 0, nullptr, nullptr);
    else
        TimeLineCode_Event(code)->Execute(self, other);
}

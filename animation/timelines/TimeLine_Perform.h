// Running a timeline's moments as events.
#pragma once

#include <cstdint>

class CTimeLine;
class ZqObjectBase;

// Runs a timeline's moment with self and other, as event type 100000 with
// the timeline as object and the moment's time as subtype.
void PerformTimelineMoment(ZqObjectBase* self, ZqObjectBase* other, int32_t timelineIndex, int32_t moment);
// The timeline by index (test hooks may replace the lookup); null when none.
CTimeLine* Run_FindTimeline(int32_t index);

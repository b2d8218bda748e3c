// Raising object events: the checked dispatch every event stage uses, with
// its nesting guard and the current-event state that builtins and error
// headings read.
#pragma once

#include <cstdint>

class CInstance;
class CTimeLine;
class ZqObjectBase;

// The running event: the object owning its code (a timeline index for a
// timeline moment), its type and subtype. Outside events they hold the
// enclosing dispatch's values.
extern int32_t g_EventObjectIndex;
extern int32_t g_EventType;
extern int32_t g_EventSubtype;
// Nested dispatches under way.
extern int32_t g_EventDepth;

constexpr int32_t kEventMaxDepth = 32;
constexpr int32_t EVENT_TYPE_TIMELINE_MOMENT = 100000;
constexpr int32_t EVENT_TYPE_ROOM_CREATION = -2;

// Saves the current-event state and restores it on every exit of its scope.
class CurrentEventScope
{
public:
    CurrentEventScope(int32_t objectIndex, int32_t type, int32_t subtype);
    ~CurrentEventScope();
    CurrentEventScope(const CurrentEventScope&) = delete;
    CurrentEventScope& operator=(const CurrentEventScope&) = delete;

private:
    int32_t m_objectIndex;
    int32_t m_type;
    int32_t m_subtype;
};

void PerformEvent(ZqObjectBase* self, ZqObjectBase* other, int32_t objectIndex, int32_t type, int32_t subtype);
// The lookup, depth guard and current-event bookkeeping without the instance
// and room-change checks (event_inherited, asynchronous events).
void PerformEventRaw(ZqObjectBase* self, ZqObjectBase* other, int32_t objectIndex, int32_t type, int32_t subtype);
// Dispatches with self's own object; an uncaught script exception ends the
// process.
void PerformInstanceEvent(CInstance* self, CInstance* other, int32_t type, int32_t subtype);
// Runs a timeline's moment with self and other, as event type 100000 with
// the timeline as object and the moment's time as subtype.
void PerformTimelineMoment(ZqObjectBase* self, ZqObjectBase* other, int32_t timelineIndex, int32_t moment);
// The timeline by index (test hooks may replace the lookup); null when none.
CTimeLine* Run_FindTimeline(int32_t index);
// Every live instance of the room, each as its own self and other.
void PerformEventAll(int32_t type, int32_t subtype);

// Raising object events: the checked dispatch every event stage uses and its
// nesting guard; it sets the current-event state of
// runtime/code/CurrentEvent.h.
#pragma once

#include "runtime/code/CodeRepeatedRun.h"
#include "runtime/code/CurrentEvent.h"
#include "world/objects/Event.h"

#include <cstdint>
#include <optional>

class CInstance;
struct RunRoomAccess;
class CObject;
class ZqObjectBase;

// Nested dispatches under way.
extern int32_t g_EventDepth;

constexpr int32_t kEventMaxDepth = 32;

// Counts one nesting level for the life of its scope.
struct EventDepthScope
{
    EventDepthScope() { ++g_EventDepth; }
    ~EventDepthScope() { --g_EventDepth; }
    EventDepthScope(const EventDepthScope&) = delete;
    EventDepthScope& operator=(const EventDepthScope&) = delete;
};

void PerformEvent(ZqObjectBase* self, ZqObjectBase* other, int32_t objectIndex, int32_t type, int32_t subtype);
// The lookup, depth guard and current-event bookkeeping without the instance
// and room-change checks (event_inherited, asynchronous events).
void PerformEventRaw(ZqObjectBase* self, ZqObjectBase* other, int32_t objectIndex, int32_t type, int32_t subtype);
// Runs the event's code on self under the nesting guard, as the current
// (type, subtype) event: what PerformEventRaw does once it has the event.
void Event_Run(CEvent* event, ZqObjectBase* self, ZqObjectBase* other, int32_t type, int32_t subtype);
// Dispatches with self's own object; an uncaught script exception ends the
// process.
void PerformInstanceEvent(CInstance* self, CInstance* other, int32_t type, int32_t subtype);
// Every live instance of the room, each as its own self and other.
void PerformEventAll(int32_t type, int32_t subtype);

// One object's event raised on its instances in turn, as the walks over an
// object's instances do: the event is looked up once for the object. An
// instance of another object (changed during the walk), or one met after
// some event map changed (object_set_parent in an event), gets the whole
// lookup of PerformInstanceEvent. The event's code runs on one interpreter
// frame for all the instances of the object, and the state an event's run
// sets (nesting level, current event, argument_relative) is set once for
// the runs that follow one another: between them only the walk runs, which
// reads none of it.
class ObjectEventRun
{
public:
    ObjectEventRun(CObject* object, int32_t type, int32_t subtype);
    ObjectEventRun(const ObjectEventRun&) = delete;
    ObjectEventRun& operator=(const ObjectEventRun&) = delete;
    // What PerformInstanceEvent(instance, instance, type, subtype) does.
    void Perform(CInstance* instance);

private:
    // What the guard of one event's run sets, in its order.
    struct HeldEvent
    {
        HeldEvent(int32_t objectIndex, int32_t type, int32_t subtype) : state(objectIndex, type, subtype) {}
        EventDepthScope depth;
        CurrentEventScope state;
        EventRelativeOff relative;
    };

    // Sets the event's state unless it is held; false (nothing set) when
    // one more level would pass the nesting limit.
    bool Hold();
    // A run below the nesting limit's guard: it reports the failure.
    void RunTooDeep();
    void PerformOnHeld(CInstance* instance);

    CEvent* m_event;
    // The event's code, run on one frame for the walk.
    CodeRepeatedRun m_code;
    uint64_t m_version;
    int32_t m_objectIndex;
    int32_t m_type;
    int32_t m_subtype;
    // Asked for every instance, as PerformEvent asks.
    const RunRoomAccess& m_room;
    // Released before any run of another kind and at the end of the walk.
    std::optional<HeldEvent> m_held;
};

/*
 * Checks the builtins that run events, inherit them and handle alarms, by registering handlers
 * that log into s_runs and then reading the log. A test adds objects and events, calls
 * PrepareEvents, and then adds the instance the builtins are called on. The logging handlers copy
 * the g_Event globals as they find them, so the log shows which object, type and number were
 * current while each one ran. Log and globals outlive a test, so the fixture's SetUp resets them.
 */
#include "base/console/ReportError.h"
#include "runner/run/Run_Dispatch.h"
#include "runtime/code/CurrentEvent.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/runner/EventTestWorld.h"
#include "world/builtins/Builtins_Event.h"
#include "world/objects/Run_Event.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
// What was current when a handler ran. eventObject is the object whose event is running, which for
// an inherited event is an ancestor of the instance's own object.
struct Run
{
    std::string what;
    int32_t eventObject;
    int32_t type;
    int32_t number;
};

std::vector<Run> s_runs;

// Each Tag makes a separate function with the plain handler signature, so a test can tell from the
// log which handler ran: with Tag 7 it logs "event 7".
template <int Tag>
void Record(ZqObjectBase*, ZqObjectBase*)
{
    s_runs.push_back({"event " + std::to_string(Tag), g_EventObjectIndex, g_EventType, g_EventSubtype});
}

void Throws(ZqObjectBase*, ZqObjectBase*)
{
    ReportError("thrown in the event");
}

// The child's Step: notes the running object, chains to its ancestors
// through the builtin, and notes the running object again.
void ChildStep(ZqObjectBase* self, ZqObjectBase* other)
{
    s_runs.push_back({"child before", g_EventObjectIndex, g_EventType, g_EventSubtype});
    CallBuiltin("event_inherited", {}, self, other);
    // Differs from the first note if event_inherited fails to put the running event back after the
    // ancestors have run.
    s_runs.push_back({"child after", g_EventObjectIndex, g_EventType, g_EventSubtype});
}

// The grandparent's Step chains further up: its object has no parent.
void GrandparentStep(ZqObjectBase* self, ZqObjectBase* other)
{
    s_runs.push_back({"grandparent", g_EventObjectIndex, g_EventType, g_EventSubtype});
    Event_Inherited(self, other);
}

class EventBuiltins : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        s_runs.clear();
        // -1 means that no event is running, the state in which event_inherited reports an error.
        g_EventObjectIndex = -1;
        g_EventType = g_EventSubtype = 0;
        g_EventDepth = 0;
    }
    void TearDown() override
    {
        // One test leaves a room change pending, which would hold back events in the tests after
        // it.
        g_NewRoom = ROOM_CHANGE_NONE;
        EventTestWorld::TearDown();
    }

    LibraryTable m_table;
};

TEST_F(EventBuiltins, InheritedClimbsOneDefiningAncestorWithItsObjectCurrent)
{
    // The parent declares no Step of its own, so the climb from child passes over it and ends at
    // grandparent.
    const int32_t grandparent = AddObject();
    const int32_t parent = AddObject(grandparent);
    const int32_t child = AddObject(parent);
    AddEvent(grandparent, EVENT_STEP, EVENT_STEP_NORMAL, GrandparentStep);
    AddEvent(child, EVENT_STEP, EVENT_STEP_NORMAL, ChildStep);
    PrepareEvents();
    CInstance* self = AddInstance(child);

    PerformInstanceEvent(self, self, EVENT_STEP, EVENT_STEP_NORMAL);

    ASSERT_EQ(s_runs.size(), 3u);
    EXPECT_EQ(s_runs[0].what, "child before");
    EXPECT_EQ(s_runs[0].eventObject, child);
    EXPECT_EQ(s_runs[1].what, "grandparent");
    EXPECT_EQ(s_runs[1].eventObject, grandparent);
    EXPECT_EQ(s_runs[1].type, EVENT_STEP);
    EXPECT_EQ(s_runs[1].number, EVENT_STEP_NORMAL);
    EXPECT_EQ(s_runs[2].what, "child after");
    EXPECT_EQ(s_runs[2].eventObject, child);
}

TEST_F(EventBuiltins, InheritedOutsideAnyEventIsAnErrorAndWithoutParentDoesNothing)
{
    const int32_t lone = AddObject();
    AddEvent(lone, EVENT_CREATE, 0, Record<1>);
    PrepareEvents();
    CInstance* self = AddInstance(lone);
    EXPECT_EQ(ReportedError([&] { CallBuiltin("event_inherited", {}, self, self); }),
              "Attempt to dispatch event on non-instance object");
    // Inside the parentless object's own event: nothing runs, no error.
    g_EventObjectIndex = lone;
    // Set by hand to stand for running inside the Create event. The subtype is already 0 from
    // SetUp, and the empty log shows that lone's own handler is not run again.
    g_EventType = EVENT_CREATE;
    EXPECT_EQ(ReportedError([&] { CallBuiltin("event_inherited", {}, self, self); }), "");
    EXPECT_TRUE(s_runs.empty());
}

TEST_F(EventBuiltins, UserEventsAreOtherEventsFromTen)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_OTHER, 7, Record<7>);
    AddEvent(object, EVENT_OTHER, 25, Record<25>);
    AddEvent(object, EVENT_OTHER, 10, Record<10>);
    PrepareEvents();
    CInstance* self = AddInstance(object);
    // The event number is 10 plus the argument, and a negative argument is taken too: -3 gives 7,
    // 15 gives 25, 0 gives 10.
    CallBuiltin("event_user", {Num(-3)}, self, self);
    CallBuiltin("event_user", {Num(15)}, self, self);
    Event_User(self, self, 0);
    CallBuiltin("event_user", {Num(16)}, self, self); // number 26: none declared
    ASSERT_EQ(s_runs.size(), 3u);
    EXPECT_EQ(s_runs[0].number, 7);
    EXPECT_EQ(s_runs[1].number, 25);
    EXPECT_EQ(s_runs[2].number, 10);
    EXPECT_EQ(s_runs[2].type, EVENT_OTHER);
}

TEST_F(EventBuiltins, PerformRunsSelfsOrANamedObjectsEvent)
{
    const int32_t mine = AddObject();
    const int32_t theirs = AddObject();
    AddEvent(mine, EVENT_STEP, EVENT_STEP_END, Record<1>);
    AddEvent(theirs, EVENT_STEP, EVENT_STEP_END, Record<2>);
    PrepareEvents();
    CInstance* self = AddInstance(mine);
    CallBuiltin("event_perform", {Num(EVENT_STEP), Num(EVENT_STEP_END)}, self, self);
    // Runs the event of theirs on self, an instance of mine; the object logged is the one named,
    // not self's own.
    CallBuiltin("event_perform_object", {Num(theirs), Num(EVENT_STEP), Num(EVENT_STEP_END)}, self, self);
    ASSERT_EQ(s_runs.size(), 2u);
    EXPECT_EQ(s_runs[0].what, "event 1");
    EXPECT_EQ(s_runs[1].what, "event 2");
    EXPECT_EQ(s_runs[1].eventObject, theirs);
    // A self that is not an instance cannot take events.
    ZqObjectBase notAnInstance(0, VALUE_UNSET);
    EXPECT_EQ(ReportedError([&] { CallBuiltin("event_perform", {Num(EVENT_STEP), Num(0)}, &notAnInstance, self); }),
              "Attempt to dispatch event on non-instance object");
}

TEST_F(EventBuiltins, PendingRoomChangeLetsOnlyPersistentOtherEventsThrough)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, Record<3>);
    AddEvent(object, EVENT_OTHER, 10, Record<10>);
    PrepareEvents();
    CInstance* plain = AddInstance(object);
    CInstance* persistent = AddInstance(object);
    persistent->m_instanceFlags |= INSTANCE_PERSISTENT;
    // Of the four calls below, the Step events are dropped for both instances and the Other event
    // for plain, so the single entry in the log comes from the last call.
    g_NewRoom = 1;
    CallBuiltin("event_perform", {Num(EVENT_STEP), Num(EVENT_STEP_NORMAL)}, plain, plain);
    CallBuiltin("event_user", {Num(0)}, plain, plain);
    CallBuiltin("event_perform", {Num(EVENT_STEP), Num(EVENT_STEP_NORMAL)}, persistent, persistent);
    CallBuiltin("event_user", {Num(0)}, persistent, persistent);
    ASSERT_EQ(s_runs.size(), 1u);
    EXPECT_EQ(s_runs[0].what, "event 10");
}

TEST_F(EventBuiltins, AlarmsCountDownInTheStepAndFireAtZero)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_ALARM, 0, Record<0>);
    AddEvent(object, EVENT_ALARM, 1, Record<1>);
    PrepareEvents();
    CInstance* self = AddInstance(object);
    CallBuiltin("alarm_set", {Num(0), Num(1)}, self, self);
    CallBuiltin("alarm_set", {Num(1), Num(0)}, self, self);
    // There is no alarm 12 to set: the call is ignored and reading it gives -1, as for a negative
    // number.
    CallBuiltin("alarm_set", {Num(12), Num(5)}, self, self);
    EXPECT_EQ(CallBuiltin("alarm_get", {Num(0)}, self, self)->real, 1.0);
    EXPECT_EQ(CallBuiltin("alarm_get", {Num(12)}, self, self)->real, -1.0);
    EXPECT_EQ(CallBuiltin("alarm_get", {Num(-1)}, self, self)->real, -1.0);

    Event_DispatchAlarms();

    // Alarm 0 fired on the next step, reaching 0; alarm 1, set to 0, went to
    // -1 without firing.
    ASSERT_EQ(s_runs.size(), 1u);
    EXPECT_EQ(s_runs[0].type, EVENT_ALARM);
    EXPECT_EQ(s_runs[0].number, 0);
    EXPECT_EQ(CallBuiltin("alarm_get", {Num(0)}, self, self)->real, 0.0);
    EXPECT_EQ(CallBuiltin("alarm_get", {Num(1)}, self, self)->real, -1.0);
    Event_DispatchAlarms();
    EXPECT_EQ(s_runs.size(), 1u);
    EXPECT_EQ(CallBuiltin("alarm_get", {Num(0)}, self, self)->real, -1.0);
    // A self that is not an instance has no alarms.
    ZqObjectBase notAnInstance(0, VALUE_UNSET);
    CallBuiltin("alarm_set", {Num(0), Num(4)}, &notAnInstance, self);
    EXPECT_EQ(CallBuiltin("alarm_get", {Num(0)}, &notAnInstance, self)->real, -1.0);
}

TEST_F(EventBuiltins, AlarmsOfAnObjectWithoutThatAlarmEventStay)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_ALARM, 0, Record<0>);
    PrepareEvents();
    CInstance* self = AddInstance(object);
    // Counting depends on the object's declared events: alarm 2 has none and keeps its 5, while
    // alarm 0 goes down to 4.
    CallBuiltin("alarm_set", {Num(2), Num(5)}, self, self);
    CallBuiltin("alarm_set", {Num(0), Num(5)}, self, self);
    Event_DispatchAlarms();
    EXPECT_EQ(CallBuiltin("alarm_get", {Num(2)}, self, self)->real, 5.0);
    EXPECT_EQ(CallBuiltin("alarm_get", {Num(0)}, self, self)->real, 4.0);
}

// An error thrown in an event reaches the calling script's try block through
// event_inherited and event_perform_object; through event_perform and
// event_user it ends the process instead.
TEST_F(EventBuiltins, ErrorsInsideOwnEventsDoNotReachTheCallersTry)
{
    const int32_t parent = AddObject();
    const int32_t child = AddObject(parent);
    AddEvent(parent, EVENT_STEP, EVENT_STEP_NORMAL, Throws);
    AddEvent(child, EVENT_STEP, EVENT_STEP_END, Throws);
    AddEvent(child, EVENT_OTHER, 10, Throws);
    PrepareEvents();
    CInstance* self = AddInstance(child);

    EXPECT_EQ(
        ReportedError([&] {
            CallBuiltin("event_perform_object", {Num(parent), Num(EVENT_STEP), Num(EVENT_STEP_NORMAL)}, self, self);
        }),
        "thrown in the event");
    // Stands for being inside the child's Step, which child does not declare itself;
    // event_inherited then finds the throwing handler of parent.
    g_EventObjectIndex = child;
    g_EventType = EVENT_STEP;
    g_EventSubtype = EVENT_STEP_NORMAL;
    EXPECT_EQ(ReportedError([&] { CallBuiltin("event_inherited", {}, self, self); }), "thrown in the event");
    g_EventObjectIndex = -1;

    // Runs in the separate process of EXPECT_EXIT and turns each outcome into an exit code: 7 if
    // the error reached the caller's catch, 0 if the call returned. The expected 1 therefore means
    // that the process ended before control came back here.
    const auto callerCatches = [&](const char* name, std::initializer_list<TestValue> args) {
        // Output still buffered goes out before the switch, or it would land in the captured
        // stream.
        std::fflush(stdout);
        // EXPECT_EXIT matches its pattern against stderr only, so what is written to stdout is
        // sent there as well.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        try {
            CallBuiltin(name, args, self, self);
        } catch (...) {
            std::_Exit(7);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(callerCatches("event_user", {Num(0)}), ::testing::ExitedWithCode(1), "thrown in the event");
    EXPECT_EXIT(callerCatches("event_perform", {Num(EVENT_STEP), Num(EVENT_STEP_END)}), ::testing::ExitedWithCode(1),
                "thrown in the event");
}
} // namespace

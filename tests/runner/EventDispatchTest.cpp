#include "base/console/ReportError.h"
#include "runner/run/Run_Dispatch.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/UncaughtException.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/code/ZqTSLException.h"
#include "world/objects/Run_Event.h"
#include "world/objects/Run_EventWalk.h"

#include "runtime/registry/Variable_ArgumentRelative.h"
#include "world/builtins/Builtins_Objects.h"
#include "world/instances/InstanceObject.h"

#include "tests/runner/EventTestWorld.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
struct EventRecord
{
    ZqObjectBase* self;
    ZqObjectBase* other;
    int32_t object;
    int32_t type;
    int32_t subtype;
    int32_t depth;
    bool relative;
};

std::vector<EventRecord> s_runs;
int32_t s_deepest = 0;

void Record(ZqObjectBase* self, ZqObjectBase* other)
{
    s_runs.push_back({self, other, g_EventObjectIndex, g_EventType, g_EventSubtype, g_EventDepth, g_ArgumentRelative});
}

// User event 0 that raises itself again on the same instance.
void Recurse(ZqObjectBase* self, ZqObjectBase* other)
{
    s_deepest = std::max(s_deepest, g_EventDepth);
    auto* instance = static_cast<CInstance*>(self);
    PerformEvent(self, other, instance->m_objectIndex, EVENT_OTHER, EVENT_OTHER_USER0);
}

class EventDispatch : public EventTestWorld
{
protected:
    void SetUp() override
    {
        // A loaded game, where reports become script exceptions. Loaded once:
        // the name map then keeps the names that the prototypes register.
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        EventTestWorld::SetUp();
        s_runs.clear();
        s_deepest = 0;
        g_EventObjectIndex = g_EventType = g_EventSubtype = -1;
        g_EventDepth = 0;
        g_ErrorRaised = 0;
    }
    void TearDown() override
    {
        g_ErrorRaised = 0;
        EventTestWorld::TearDown();
    }
};

TEST_F(EventDispatch, InheritedEventRunsWithSelfOtherAndTheDeclaringObject)
{
    const int32_t parent = AddObject();
    const int32_t child = AddObject(parent);
    AddEvent(parent, EVENT_STEP, EVENT_STEP_NORMAL, Record);
    PrepareEvents();
    CInstance* self = AddInstance(child);
    CInstance* other = AddInstance(child);

    PerformEvent(self, other, child, EVENT_STEP, EVENT_STEP_NORMAL);

    ASSERT_EQ(s_runs.size(), 1u);
    EXPECT_EQ(s_runs[0].self, self);
    EXPECT_EQ(s_runs[0].other, other);
    EXPECT_EQ(s_runs[0].object, parent);
    EXPECT_EQ(s_runs[0].type, EVENT_STEP);
    EXPECT_EQ(s_runs[0].subtype, EVENT_STEP_NORMAL);
    EXPECT_EQ(s_runs[0].depth, 1);
    // The enclosing state is back once the event is over.
    EXPECT_EQ(g_EventObjectIndex, -1);
    EXPECT_EQ(g_EventType, -1);
    EXPECT_EQ(g_EventDepth, 0);
    // An event the object does not have runs nothing.
    PerformEvent(self, other, child, EVENT_STEP, EVENT_STEP_END);
    EXPECT_EQ(s_runs.size(), 1u);
}

TEST_F(EventDispatch, RecursionStopsAtTheDepthLimitAndUnwindsTheState)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_OTHER, EVENT_OTHER_USER0, Recurse);
    PrepareEvents();
    CInstance* instance = AddInstance(object);
    g_EventObjectIndex = 7;
    g_EventType = EVENT_ALARM;
    g_EventSubtype = 3;

    std::string message;
    try
    {
        PerformEvent(instance, instance, object, EVENT_OTHER, EVENT_OTHER_USER0);
    }
    catch (const ZqTSLException& thrown)
    {
        message = thrown.Message();
    }
    EXPECT_EQ(message, "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
    EXPECT_EQ(s_deepest, kEventMaxDepth);
    EXPECT_EQ(g_EventDepth, 0);
    EXPECT_EQ(g_EventObjectIndex, 7);
    EXPECT_EQ(g_EventType, EVENT_ALARM);
    EXPECT_EQ(g_EventSubtype, 3);
}

TEST_F(EventDispatch, PendingRoomChangeLetsOnlyPersistentCreationAlarmAndOtherEventsRun)
{
    const int32_t object = AddObject();
    for (int32_t type : {EVENT_CREATE, EVENT_DESTROY, EVENT_ALARM, EVENT_STEP, EVENT_OTHER, EVENT_PRE_CREATE})
        AddEvent(object, type, 0, Record);
    PrepareEvents();
    CInstance* plain = AddInstance(object);
    CInstance* persistent = AddInstance(object);
    persistent->m_instanceFlags |= INSTANCE_PERSISTENT;
    g_NewRoom = 3;

    struct Case
    {
        CInstance* instance;
        bool persistentRoom;
        int32_t type;
        bool runs;
    };
    const Case cases[] = {
        {plain, false, EVENT_STEP, false},     {plain, false, EVENT_DESTROY, false},
        {persistent, false, EVENT_STEP, false}, {persistent, false, EVENT_DESTROY, true},
        {persistent, false, EVENT_CREATE, true}, {persistent, false, EVENT_PRE_CREATE, true},
        {persistent, false, EVENT_OTHER, true}, {plain, true, EVENT_ALARM, true},
        {plain, true, EVENT_STEP, false},
    };
    for (const Case& c : cases)
    {
        s_runs.clear();
        m_persistentRoom = c.persistentRoom;
        PerformEvent(c.instance, c.instance, object, c.type, 0);
        EXPECT_EQ(s_runs.size(), c.runs ? 1u : 0u) << "type " << c.type << " persistent room " << c.persistentRoom;
    }
}

TEST_F(EventDispatch, CleanUpIsDroppedWhileAnErrorIsRaised)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_CLEANUP, 0, Record);
    PrepareEvents();
    CInstance* instance = AddInstance(object);
    g_ErrorRaised = 1;
    PerformEvent(instance, instance, object, EVENT_CLEANUP, 0);
    EXPECT_TRUE(s_runs.empty());
    g_ErrorRaised = 0;
    g_NewRoom = 5; // clean-up is not held back by a room change
    PerformEvent(instance, instance, object, EVENT_CLEANUP, 0);
    EXPECT_EQ(s_runs.size(), 1u);
}

TEST_F(EventDispatch, PerformEventAllSkipsInstancesOutOfPlay)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_OTHER, EVENT_OTHER_ROOM_START, Record);
    PrepareEvents();
    CInstance* live = AddInstance(object);
    AddInstance(object)->m_instanceFlags |= INSTANCE_DELETED;
    AddInstance(object)->m_instanceFlags |= INSTANCE_DEACTIVATED;
    PerformEventAll(EVENT_OTHER, EVENT_OTHER_ROOM_START);
    ASSERT_EQ(s_runs.size(), 1u);
    EXPECT_EQ(s_runs[0].self, live);
    EXPECT_EQ(s_runs[0].other, live);
}

// Alarms: counted down once per pass, raised on reaching 0.
int32_t s_alarmFires[INSTANCE_ALARM_COUNT];

template <int Alarm>
void CountAlarm(ZqObjectBase*, ZqObjectBase*)
{
    ++s_alarmFires[Alarm];
}

TEST_F(EventDispatch, AlarmSetToThreeFiresOnTheThirdStep)
{
    std::fill(std::begin(s_alarmFires), std::end(s_alarmFires), 0);
    const int32_t object = AddObject();
    AddEvent(object, EVENT_ALARM, 0, CountAlarm<0>);
    AddEvent(object, EVENT_ALARM, 3, CountAlarm<3>);
    PrepareEvents();
    CInstance* instance = AddInstance(object);
    instance->m_alarms[3] = 3;
    instance->m_alarms[0] = 0;

    const int32_t expectedFires[] = {0, 0, 1, 1};
    const int32_t expectedAlarm[] = {2, 1, 0, -1}; // a fired alarm at 0 lapses to -1
    for (int step = 0; step < 4; ++step)
    {
        Event_DispatchAlarms();
        EXPECT_EQ(s_alarmFires[3], expectedFires[step]) << "step " << step + 1;
        EXPECT_EQ(instance->m_alarms[3], expectedAlarm[step]) << "step " << step + 1;
    }
    // An alarm set to 0 becomes -1 without firing.
    EXPECT_EQ(s_alarmFires[0], 0);
    EXPECT_EQ(instance->m_alarms[0], -1);
}

// Alarm 0 sets alarm 2 to 2, and alarm 2 sets alarm 1 to 2: each alarm
// index is counted down over all instances before the next index, so
// alarm 2 is lowered later in the same pass while alarm 1 is not.
int32_t s_alarmStepFired[INSTANCE_ALARM_COUNT];
int32_t s_alarmStep = 0;

template <int Alarm, int Sets>
void AlarmSets(ZqObjectBase* self, ZqObjectBase*)
{
    s_alarmStepFired[Alarm] = s_alarmStep;
    if (Sets >= 0)
        static_cast<CInstance*>(self)->m_alarms[Sets] = 2;
}

TEST_F(EventDispatch, AnAlarmSetInAnAlarmEventIsCountedDownInTheSamePassOnlyWhenItsIndexComesLater)
{
    std::fill(std::begin(s_alarmStepFired), std::end(s_alarmStepFired), 0);
    const int32_t object = AddObject();
    AddEvent(object, EVENT_ALARM, 0, AlarmSets<0, 2>);
    AddEvent(object, EVENT_ALARM, 1, AlarmSets<1, -1>);
    AddEvent(object, EVENT_ALARM, 2, AlarmSets<2, 1>);
    PrepareEvents();
    CInstance* instance = AddInstance(object);
    instance->m_alarms[0] = 1;

    for (s_alarmStep = 1; s_alarmStep <= 5; ++s_alarmStep)
    {
        Event_DispatchAlarms();
        if (s_alarmStep == 1)
        {
            EXPECT_EQ(instance->m_alarms[2], 1) << "set to 2 by alarm 0 and lowered in the same pass";
        }
    }
    EXPECT_EQ(s_alarmStepFired[0], 1);
    EXPECT_EQ(s_alarmStepFired[2], 2) << "one step after alarm 0, though set to 2";
    EXPECT_EQ(s_alarmStepFired[1], 4) << "two steps after alarm 2: index 1 was walked before alarm 2 ran";
}

TEST_F(EventDispatch, AsyncEventsReachOnlyTheirOwnSubtypes)
{
    const int32_t object = AddObject();
    for (int32_t subtype : {int32_t{EVENT_OTHER_HTTP}, int32_t{65}, int32_t{EVENT_OTHER_BROADCAST_MESSAGE},
                            int32_t{EVENT_OTHER_AUDIO_PLAYBACK_ENDED}})
        AddEvent(object, EVENT_OTHER, subtype, Record);
    PrepareEvents();
    CInstance* instance = AddInstance(object);
    struct Case
    {
        int32_t subtype;
        bool runs;
    };
    const Case cases[] = {{EVENT_OTHER_HTTP, true},
                          {65, false},
                          {EVENT_OTHER_BROADCAST_MESSAGE, false},
                          {EVENT_OTHER_AUDIO_PLAYBACK_ENDED, true},
                          {EVENT_OTHER_SAVE_LOAD, false}}; // no object listens
    for (const Case& c : cases)
    {
        s_runs.clear();
        Event_DispatchAsync(c.subtype);
        ASSERT_EQ(s_runs.size(), c.runs ? 1u : 0u) << c.subtype;
        if (c.runs)
        {
            EXPECT_EQ(s_runs[0].self, instance);
            EXPECT_EQ(s_runs[0].subtype, c.subtype);
        }
    }
}

TEST_F(EventDispatch, OutsideRoomFiresOncePerExitAndBoundaryWhileItHolds)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_OTHER, EVENT_OTHER_OUTSIDE, Record);
    AddEvent(object, EVENT_OTHER, EVENT_OTHER_BOUNDARY, Record);
    PrepareEvents();
    CInstance* instance = AddInstance(object); // no sprite: its point counts
    // x per step, and the events expected in that step.
    struct Case
    {
        float x;
        std::vector<int32_t> subtypes;
    };
    const Case cases[] = {
        {50.0f, {}},
        {100.0f, {}}, // on the edge is still inside
        {101.0f, {EVENT_OTHER_OUTSIDE, EVENT_OTHER_BOUNDARY}},
        {150.0f, {EVENT_OTHER_BOUNDARY}},
        {50.0f, {}},
        {-1.0f, {EVENT_OTHER_OUTSIDE, EVENT_OTHER_BOUNDARY}},
    };
    for (const Case& c : cases)
    {
        s_runs.clear();
        instance->m_x = c.x;
        Event_DispatchBoundary();
        std::vector<int32_t> subtypes;
        for (const EventRecord& run : s_runs)
            subtypes.push_back(run.subtype);
        EXPECT_EQ(subtypes, c.subtypes) << "x " << c.x;
    }
}

TEST_F(EventDispatch, InstancesCreatedDuringAPassWaitForTheNextOne)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_STEP, EVENT_STEP_BEGIN, Record);
    PrepareEvents();
    AddInstance(object);
    // Created after the pass took its counter value.
    CInstance* late = AddInstance(object);
    late->m_creationPass = g_EventPassCounter + 1;
    Event_DispatchStep(EVENT_STEP_BEGIN);
    EXPECT_EQ(s_runs.size(), 1u);
    s_runs.clear();
    Event_DispatchStep(EVENT_STEP_BEGIN);
    EXPECT_EQ(s_runs.size(), 2u);
}

// The Step walk while its events change the world: what the first instance's
// Step does to the others, and the instances each run reached.
std::vector<CInstance*> s_walked;
void (*s_duringFirstStep)(CInstance* first) = nullptr;

void WalkStep(ZqObjectBase* self, ZqObjectBase* other)
{
    Record(self, other);
    if (s_runs.size() == 1 && s_duringFirstStep != nullptr)
        s_duringFirstStep(static_cast<CInstance*>(self));
}

// Calls an object builtin of the resource group as game code does.
void CallObjectBuiltin(std::string_view name, std::vector<double> numbers)
{
    std::vector<RValue> args(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        RValue_FromReal(&args[i], numbers[i]);
    for (const DrawingBuiltin& builtin : Builtins_ObjectTable()) {
        if (name != builtin.name)
            continue;
        RValue result;
        RValue_FromReal(&result, 0.0);
        builtin.function(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
        return;
    }
    ADD_FAILURE() << "no builtin " << name;
}

class StepWalk : public EventDispatch
{
protected:
    void SetUp() override
    {
        EventDispatch::SetUp();
        s_walk = this;
    }
    void TearDown() override
    {
        s_duringFirstStep = nullptr;
        s_walked.clear();
        EventDispatch::TearDown();
        s_walk = nullptr;
    }
    // No instances and no objects, for a table's next case.
    void EmptyTheWorld()
    {
        for (CInstance* instance : m_instances) {
            Instance_Unlink(instance);
            delete instance;
        }
        m_instances.clear();
        ObjectLists_Free();
        Object_FreeAll();
        Object_Init();
    }
    // An instance made during an event: a new instance of the first one's object.
    static void AddInstanceDuringTheWalk() { s_walk->AddInstance(s_walked[0]->m_objectIndex); }
    // The objects whose events ran, in order.
    static std::vector<int32_t> RunObjects()
    {
        std::vector<int32_t> objects;
        for (const EventRecord& run : s_runs)
            objects.push_back(run.object);
        return objects;
    }
    static std::vector<ZqObjectBase*> RunSelves()
    {
        std::vector<ZqObjectBase*> selves;
        for (const EventRecord& run : s_runs)
            selves.push_back(run.self);
        return selves;
    }

private:
    static inline StepWalk* s_walk = nullptr;
};

TEST_F(StepWalk, WhatTheFirstStepDoesToTheOthersDecidesWhichRun)
{
    struct Case
    {
        const char* what;
        void (*during)(CInstance* first);
        // Of the three instances, those whose Step runs in this walk.
        std::vector<int> ran;
    };
    const Case cases[] = {
        {"destroys the second", [](CInstance*) { s_walked[1]->m_instanceFlags |= INSTANCE_DELETED; }, {0, 2}},
        {"deactivates the second", [](CInstance*) { s_walked[1]->m_instanceFlags |= INSTANCE_DEACTIVATED; }, {0, 2}},
        {"destroys itself", [](CInstance* first) { first->m_instanceFlags |= INSTANCE_DELETED; }, {0, 1, 2}},
        {"creates an instance", [](CInstance*) { AddInstanceDuringTheWalk(); }, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        const int32_t object = AddObject();
        AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, WalkStep);
        PrepareEvents();
        s_walked = {AddInstance(object), AddInstance(object), AddInstance(object)};
        s_runs.clear();
        s_duringFirstStep = c.during;
        Event_DispatchStep(EVENT_STEP_NORMAL);
        std::vector<ZqObjectBase*> expected;
        for (int i : c.ran)
            expected.push_back(s_walked[i]);
        EXPECT_EQ(RunSelves(), expected) << c.what;
        // The next walk reaches every live instance, the new one too.
        for (CInstance* instance : s_walked)
            instance->m_instanceFlags &= ~(INSTANCE_DELETED | INSTANCE_DEACTIVATED);
        s_runs.clear();
        s_duringFirstStep = nullptr;
        Event_DispatchStep(EVENT_STEP_NORMAL);
        EXPECT_EQ(s_runs.size(), m_instances.size()) << c.what;
        EmptyTheWorld();
    }
}

TEST_F(StepWalk, AnInstanceChangedToAnotherObjectRunsThatObjectsStep)
{
    const int32_t first = AddObject();
    const int32_t second = AddObject();
    AddEvent(first, EVENT_STEP, EVENT_STEP_NORMAL, WalkStep);
    AddEvent(second, EVENT_STEP, EVENT_STEP_NORMAL, Record);
    PrepareEvents();
    s_walked = {AddInstance(first), AddInstance(first), AddInstance(first)};
    // instance_change: the lists keep the instance until the step's changes apply.
    s_duringFirstStep = [](CInstance*) { Instance_ChangeObject(s_walked[1], s_walked[1]->m_objectIndex + 1); };
    Event_DispatchStep(EVENT_STEP_NORMAL);
    EXPECT_EQ(RunSelves(), std::vector<ZqObjectBase*>(s_walked.begin(), s_walked.end()));
    EXPECT_EQ(RunObjects(), (std::vector<int32_t>{first, second, first}));
}

// A long list's walk reads ahead of the instance it visits: instances that
// a Step takes off the list ahead of the walk (their nodes freed, some of
// them among those read ahead) are not visited, and the walk goes on past
// them.
TEST_F(StepWalk, ALongWalkSkipsInstancesTakenOffTheListAheadOfItAndGoesOn)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, WalkStep);
    PrepareEvents();
    for (int i = 0; i < kEventWalkPrefetchFrom + 300; ++i)
        s_walked.push_back(AddInstance(object));
    s_duringFirstStep = [](CInstance* first) {
        for (int i = 3; i < 40; ++i)
            first->m_pObject->RemoveInstance(s_walked[i]);
    };
    Event_DispatchStep(EVENT_STEP_NORMAL);
    std::vector<ZqObjectBase*> expected(s_walked.begin(), s_walked.begin() + 3);
    expected.insert(expected.end(), s_walked.begin() + 40, s_walked.end());
    EXPECT_EQ(RunSelves(), expected);
}

// The Step event a child inherits takes itself away: on its first run the
// child loses its parent.
int32_t s_child = -1;

TEST_F(StepWalk, AStepEventLostThroughObjectSetParentRunsNoMoreInTheSameWalk)
{
    const int32_t parent = AddObject();
    s_child = AddObject(parent);
    AddEvent(parent, EVENT_STEP, EVENT_STEP_NORMAL, WalkStep);
    PrepareEvents();
    s_walked = {AddInstance(s_child), AddInstance(s_child), AddInstance(s_child)};
    s_duringFirstStep = [](CInstance*) { CallObjectBuiltin("object_set_parent", {double(s_child), -1.0}); };
    Event_DispatchStep(EVENT_STEP_NORMAL);
    EXPECT_EQ(RunSelves(), std::vector<ZqObjectBase*>{s_walked[0]});
    s_runs.clear();
    Event_DispatchStep(EVENT_STEP_NORMAL);
    EXPECT_TRUE(s_runs.empty());
}

// Objects that gain a Step event during the walk (object_set_parent rebuilds
// the lists, longer than before) are walked after the one whose event gave
// it, and the objects the list held after it still are.
constexpr int32_t kAdopted = 40;
int32_t s_first = -1;

TEST_F(StepWalk, ObjectsGivenAStepEventDuringTheWalkAreWalkedInIndexOrder)
{
    s_first = AddObject();
    std::vector<int32_t> adopted;
    for (int32_t i = 0; i < kAdopted; ++i)
        adopted.push_back(AddObject());
    const int32_t last = AddObject();
    AddEvent(s_first, EVENT_STEP, EVENT_STEP_NORMAL, WalkStep);
    AddEvent(last, EVENT_STEP, EVENT_STEP_NORMAL, Record);
    PrepareEvents();
    AddInstance(s_first);
    for (int32_t object : adopted)
        AddInstance(object);
    AddInstance(last);
    s_duringFirstStep = [](CInstance*) {
        for (int32_t i = 1; i <= kAdopted; ++i)
            CallObjectBuiltin("object_set_parent", {double(s_first + i), double(s_first)});
    };
    Event_DispatchStep(EVENT_STEP_NORMAL);
    std::vector<int32_t> expected{s_first};
    expected.insert(expected.end(), kAdopted, s_first); // the inherited event names its declaring object
    expected.push_back(last);
    EXPECT_EQ(RunObjects(), expected);
    EXPECT_EQ(RunSelves(), std::vector<ZqObjectBase*>(m_instances.begin(), m_instances.end()));
}

TEST_F(StepWalk, AnObjectGivenAParentRunsTheParentsStepFromTheNextStepOn)
{
    const int32_t parent = AddObject();
    const int32_t child = AddObject();
    AddEvent(parent, EVENT_STEP, EVENT_STEP_NORMAL, Record);
    PrepareEvents();
    CInstance* instance = AddInstance(child);
    CallObjectBuiltin("object_set_parent", {double(child), double(parent)});
    Event_DispatchStep(EVENT_STEP_NORMAL);
    EXPECT_EQ(RunSelves(), std::vector<ZqObjectBase*>{instance});
    // Parted again, it has no Step left.
    s_runs.clear();
    CallObjectBuiltin("object_set_parent", {double(child), -1.0});
    Event_DispatchStep(EVENT_STEP_NORMAL);
    EXPECT_TRUE(s_runs.empty());
}
// object_delete in the Step of the object's own first instance frees the
// list the walk stands on: the walk of that object ends, the others' goes on.
int32_t s_deleted = -1;

TEST_F(StepWalk, AnObjectDeletedByItsOwnStepEndsItsWalkAndTheNextObjectsRuns)
{
    s_deleted = AddObject();
    const int32_t next = AddObject();
    AddEvent(s_deleted, EVENT_STEP, EVENT_STEP_NORMAL, WalkStep);
    AddEvent(next, EVENT_STEP, EVENT_STEP_NORMAL, Record);
    PrepareEvents();
    s_walked = {AddInstance(s_deleted), AddInstance(s_deleted), AddInstance(s_deleted)};
    CInstance* other = AddInstance(next);
    s_duringFirstStep = [](CInstance*) { CallObjectBuiltin("object_delete", {double(s_deleted)}); };
    Event_DispatchStep(EVENT_STEP_NORMAL);
    EXPECT_FALSE(Object_Exists(s_deleted));
    EXPECT_EQ(RunSelves(), (std::vector<ZqObjectBase*>{s_walked[0], other}));
    for (CInstance* instance : s_walked)
        EXPECT_EQ(instance->m_pObject, nullptr);
    s_runs.clear();
    Event_DispatchStep(EVENT_STEP_NORMAL);
    EXPECT_EQ(RunSelves(), std::vector<ZqObjectBase*>{other});
}

// counter := counter + 1 on self, as bytecode.
constexpr const char* kCount = "push.v $counter$ #-1\npush.d 1\nadd.d.v\npop.v.v $counter$ #-1\nexit.i\n";

// Each object's walk runs its bytecode Step on one frame: every instance is
// the self of its own run, and the frames are gone when the walk is over.
TEST_F(StepWalk, BytecodeStepsRunOnEachInstanceAsItsSelfAndLeaveNoFrame)
{
    const int32_t first = AddObject();
    const int32_t second = AddObject();
    AddBytecodeEvent(first, EVENT_STEP, EVENT_STEP_NORMAL, kCount);
    AddBytecodeEvent(second, EVENT_STEP, EVENT_STEP_NORMAL, kCount);
    PrepareEvents();
    for (int32_t object : {first, first, first, second, second})
        AddInstance(object)->SetMemberReal("counter", 0, 7);
    const int32_t blocks = VM_StackBlocksInUse();
    Event_DispatchStep(EVENT_STEP_NORMAL);
    Event_DispatchStep(EVENT_STEP_NORMAL);
    for (CInstance* instance : m_instances) {
        const RValue* counter = instance->FindMemberByName("counter");
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->real, 2.0);
    }
    EXPECT_EQ(VM_StackBlocksInUse(), blocks);
    EXPECT_EQ(g_pCurrentVMFrame, nullptr);
    EXPECT_EQ(g_EventDepth, 0);
}

// Each run looks for the member first where the run before found it:
// instances that hold it elsewhere among their members (more members, other
// collisions, a table grown after it), or hold another member there, update
// their own.
TEST_F(StepWalk, BytecodeStepsUpdateEachInstancesOwnMemberWhereverItsMembersHoldIt)
{
    const int32_t object = AddObject();
    AddBytecodeEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, kCount);
    PrepareEvents();
    struct Members
    {
        std::vector<const char*> before;
        std::vector<const char*> after;
    };
    // The members each instance gets before and after its counter.
    const std::vector<Members> members = {
        {{}, {}},         {{"a", "b", "c", "d", "e", "f", "g", "h", "i"}, {}},
        {{"h"}, {}},      {{}, {}},
        {{"b", "a"}, {}}, {{}, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}},
        {{"c"}, {}},
    };
    for (const Members& m : members) {
        CInstance* instance = AddInstance(object);
        for (const char* name : m.before)
            instance->SetMemberReal(name, 100, 7);
        instance->SetMemberReal("counter", 0, 7);
        for (const char* name : m.after)
            instance->SetMemberReal(name, 100, 7);
    }
    Event_DispatchStep(EVENT_STEP_NORMAL);
    Event_DispatchStep(EVENT_STEP_NORMAL);
    for (size_t i = 0; i < m_instances.size(); ++i) {
        const RValue* counter = m_instances[i]->FindMemberByName("counter");
        ASSERT_NE(counter, nullptr) << i;
        EXPECT_EQ(counter->real, 2.0) << i;
        for (const std::vector<const char*>& names : {members[i].before, members[i].after})
            for (const char* name : names)
                EXPECT_EQ(m_instances[i]->FindMemberByName(name)->real, 100.0) << i << " " << name;
    }
}
// A walk sets the event's state for its runs once while they follow one
// another: whatever a run does in between (an event of its own, a run of
// another object's event), each run sees its own event, and the walk leaves
// the enclosing state as it found it.
TEST_F(StepWalk, EachRunOfAWalkSeesItsOwnEventAndTheWalkLeavesTheEnclosingState)
{
    struct Case
    {
        const char* what;
        void (*during)(CInstance* first);
        struct Run
        {
            int self;         // index among the walked
            bool otherObject; // the other object's event, not the walked one's
            int32_t type;
            int32_t depth;
        };
        std::vector<Run> runs;
    };
    // Objects 0 and 1 have a Step; 0 also has user event 0.
    const Case cases[] = {
        {"nothing",
         [](CInstance*) {},
         {{0, false, EVENT_STEP, 1}, {1, false, EVENT_STEP, 1}, {2, false, EVENT_STEP, 1}}},
        {"raises user event 0 on the third",
         [](CInstance*) {
             PerformEvent(s_walked[2], s_walked[2], s_walked[2]->m_objectIndex, EVENT_OTHER, EVENT_OTHER_USER0);
         },
         {{0, false, EVENT_STEP, 1}, {2, false, EVENT_OTHER, 2}, {1, false, EVENT_STEP, 1}, {2, false, EVENT_STEP, 1}}},
        {"changes the second to the other object",
         [](CInstance*) { Instance_ChangeObject(s_walked[1], s_walked[1]->m_objectIndex + 1); },
         {{0, false, EVENT_STEP, 1}, {1, true, EVENT_STEP, 1}, {2, false, EVENT_STEP, 1}}},
    };
    for (const Case& c : cases) {
        const int32_t object = AddObject();
        const int32_t other = AddObject();
        AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, WalkStep);
        AddEvent(object, EVENT_OTHER, EVENT_OTHER_USER0, Record);
        AddEvent(other, EVENT_STEP, EVENT_STEP_NORMAL, Record);
        PrepareEvents();
        s_walked = {AddInstance(object), AddInstance(object), AddInstance(object)};
        s_runs.clear();
        s_duringFirstStep = c.during;
        g_EventObjectIndex = 7;
        g_EventType = EVENT_ALARM;
        g_EventSubtype = 3;
        g_ArgumentRelative = true;
        Event_DispatchStep(EVENT_STEP_NORMAL);
        ASSERT_EQ(s_runs.size(), c.runs.size()) << c.what;
        for (size_t i = 0; i < s_runs.size(); ++i) {
            const Case::Run& expected = c.runs[i];
            EXPECT_EQ(s_runs[i].self, s_walked[expected.self]) << c.what << " " << i;
            EXPECT_EQ(s_runs[i].object, expected.otherObject ? other : object) << c.what << " " << i;
            EXPECT_EQ(s_runs[i].type, expected.type) << c.what << " " << i;
            EXPECT_EQ(s_runs[i].depth, expected.depth) << c.what << " " << i;
            EXPECT_FALSE(s_runs[i].relative) << c.what << " " << i;
        }
        EXPECT_EQ(g_EventObjectIndex, 7) << c.what;
        EXPECT_EQ(g_EventType, EVENT_ALARM) << c.what;
        EXPECT_EQ(g_EventSubtype, 3) << c.what;
        EXPECT_EQ(g_EventDepth, 0) << c.what;
        EXPECT_TRUE(g_ArgumentRelative) << c.what;
        g_ArgumentRelative = false;
        EmptyTheWorld();
    }
}

using StepWalkDeathTest = StepWalk;

// The game's handler of an uncaught exception: it shows the event state it
// runs in, and its result is the exit code.
RValue* ShowStateAndExitWith4(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    std::fprintf(stderr, "handler in object %d event %d.%d at depth %d\n", g_EventObjectIndex, g_EventType,
                 g_EventSubtype, g_EventDepth);
    RValue_FromReal(result, 4.0);
    return result;
}

void ThrowOnTheSecond(ZqObjectBase* self, ZqObjectBase* other)
{
    Record(self, other);
    if (s_runs.size() == 2)
        ReportError("the second step fails");
}

// An exception that no script catches in the middle of a walk ends the game
// with the enclosing state back, as it ends an event run alone; a walk that
// starts at the nesting limit reports it on its first instance.
TEST_F(StepWalkDeathTest, AnUncaughtExceptionOrTheNestingLimitInAWalkEndsTheGameOutsideTheEvent)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, ThrowOnTheSecond);
    PrepareEvents();
    for (int i = 0; i < 3; ++i)
        AddInstance(object);
    auto* handler = new CScriptRef();
    handler->m_pNativeEntry = ShowStateAndExitWith4;
    const std::string enclosing = "handler in object 7 event " + std::to_string(EVENT_ALARM) + ".3 at depth ";
    for (int32_t depth : {0, kEventMaxDepth}) {
        EXPECT_EXIT(
            {
                std::fflush(stdout);
                dup2(STDERR_FILENO, STDOUT_FILENO);
                g_UnhandledExceptionHandler.pObj = handler;
                g_UnhandledExceptionHandler.kind = VALUE_OBJECT;
                g_EventObjectIndex = 7;
                g_EventType = EVENT_ALARM;
                g_EventSubtype = 3;
                g_EventDepth = depth;
                Event_DispatchStep(EVENT_STEP_NORMAL);
                std::fprintf(stderr, "walk ended after %zu runs\n", s_runs.size());
                std::exit(0);
            },
            ::testing::ExitedWithCode(4), enclosing + std::to_string(depth) + "\n")
            << depth;
    }
    delete handler;
}
} // namespace

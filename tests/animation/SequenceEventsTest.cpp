/*
 * Checks which script methods and object events hear sequence events, and in what order. Keys
 * passed by a head are first queued and then dispatched, messages and moments separately, and the
 * pending lists are cleared before a new round. The handlers write what they hear to a shared log,
 * which the tests compare as a whole. The fixture puts its own room in place of the current one,
 * because the sequences that hear an event are found through the room's elements.
 */
#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceEvents.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/Sequence_Load.h"
#include "base/memory/CAllocation.h"
#include "runner/run/Run_Dispatch.h"
#include "runtime/async/AsyncEventMaps.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/JS_Object.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/runner/EventTestWorld.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"
#include "world/rooms/Room_Table.h"

#include <string>
#include <vector>

namespace
{
// The handlers are plain functions without a context argument, so they report through these two
// variables, which SetUp resets before each test.
std::vector<std::string> s_log;
CSequenceInstance* s_lastSelf = nullptr;

// Works only while an event is being dispatched, when the global id names a live map. A missing
// map or key is returned as a word instead of failing, so it shows up in the compared log.
std::string EventText(const char* key)
{
    const CDS_Map* map = DsMap_Get(g_EventDataMapId);
    if (map == nullptr)
        return "no map";
    RValue name = {};
    RValue_InitString(&name, key);
    const DsMapEntry* entry = map->Find(&name);
    // The name is needed only for the lookup; entry points at the map's own data and stays usable
    // after this.
    RValue_Destroy(&name);
    if (entry == nullptr)
        return "missing";
    if (RValue_GetKind(&entry->value) == VALUE_STRING)
        return RValue_GetStringText(&entry->value);
    // A value that is not a string is read as a real and cut to an integer, so an element id is
    // logged as 42 and not with decimals.
    return std::to_string(static_cast<int>(entry->value.real));
}

void LogMessage(const std::string& who)
{
    s_log.push_back(who + ":" + EventText("event_type") + "/" + EventText("element_id") + "/" + EventText("message"));
}

void SequenceHears(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    // The cast relies on self being the sequence instance, which holds as long as the method is
    // set only on a sequence.
    s_lastSelf = static_cast<CSequenceInstance*>(self);
    LogMessage("sequence");
}

// Has the signature of an object event and not that of a script method, so it is registered with
// AddEvent instead of being wrapped by Method.
void InstanceHears(ZqObjectBase*, ZqObjectBase*)
{
    LogMessage("instance");
}

void Moment(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    s_lastSelf = static_cast<CSequenceInstance*>(self);
    s_log.push_back("moment");
}

void AsyncSystem(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    s_log.push_back("sequence");
}

void InstanceAsync(ZqObjectBase*, ZqObjectBase*)
{
    s_log.push_back("instance");
}

// Logs the id, so a test can tell which of several instances ran. It serves for step and create
// methods alike.
void Step(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    s_log.push_back("step " + std::to_string(static_cast<CSequenceInstance*>(self)->id));
}

CScriptRef* Method(TSLBuiltinFunction function)
{
    return JS_NewBuiltinFunction(function, 0, false);
}

// Wraps a key on channel 0 for a keyframe store. The map and its key are on the heap and must be
// handed to AddKeyframe, which keeps them when it accepts the keyframe.
ChannelMap* OneKey(CTrackKeyBase* key)
{
    key->channel = 0;
    auto* map = new ChannelMap(1);
    map->Insert(0, key);
    return map;
}

class SequenceEvents : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        s_log.clear();
        s_lastSelf = nullptr;
        // The current room is a global pointer, and m_room ends with the test, so the old value is
        // kept for TearDown.
        m_previousRoom = Run_CurrentRoom;
        Run_CurrentRoom = &m_room;
        m_sequence = SequenceManager::CreateSequence();
        m_sequence->playbackSpeed = 60.0f;
        m_sequence->length = 10.0f;
        auto* messages = new CMessageEventKey();
        messages->AllocateEvents(2);
        messages->events[0] = MemoryManager_StrDup("a");
        messages->events[1] = MemoryManager_StrDup("b");
        // Both keys sit at frame 1 with length 0: they are points that a head passes. The message
        // key carries two texts, so one pass must give two broadcasts.
        ASSERT_TRUE(m_sequence->messageEventKeyframes->AddKeyframe(1.0f, 0.0f, false, false, OneKey(messages)));
        auto* moment = new CMomentEventKey();
        moment->SetMemberObject("event", Method(Moment), 0);
        ASSERT_TRUE(m_sequence->momentKeyframes->AddKeyframe(1.0f, 0.0f, false, false, OneKey(moment)));
        // The method is set on the sequence, yet it is called with the playing instance as self.
        m_sequence->SetMemberObject("event_broadcast_message", Method(SequenceHears), 0);
        m_layer = Layer_Create(&m_room, 0, "L");
    }

    void TearDown() override
    {
        Run_CurrentRoom = m_previousRoom;
        Sequence_FreeAll();
        EventTestWorld::TearDown();
    }

    // An instance of an object with a Broadcast Message event.
    void AddListener()
    {
        const int32_t listener = AddObject();
        AddEvent(listener, EVENT_OTHER, EVENT_OTHER_BROADCAST_MESSAGE, InstanceHears);
        // The events are prepared after the last one is added and before the instance is made.
        PrepareEvents();
        AddInstance(listener);
    }

    // A playing instance of the sequence shown by an element of the room.
    CSequenceInstance* Shown()
    {
        // An instance alone is unknown to the room. The element names the instance, the room lists
        // the element, and the instance gets the element's id back, which is what the messages
        // report as element_id.
        CSequenceInstance* instance = SequenceManager::CreateInstance(m_sequence->index);
        CLayerSequenceElement* element = Layer_NewSequenceElement();
        element->instanceId = instance->id;
        // The id exists only once the layer has taken the element, so the room's list and the
        // instance are filled in afterwards.
        const int32_t id = Layer_AddElement(&m_room, m_layer, element, false);
        m_room.AddSequenceElement(id);
        instance->elementID = id;
        return instance;
    }

    CRoom m_room;
    CRoom* m_previousRoom = nullptr;
    CLayer* m_layer = nullptr;
    CSequence* m_sequence = nullptr;
};

TEST_F(SequenceEvents, PassedMessagesAreBroadcastOnePerTextThenMomentsAreCalled)
{
    AddListener();
    CSequenceInstance* instance = Shown();
    // The head is placed by hand instead of being stepped: going from 0.5 to 1.5 passes the keys
    // at frame 1.
    instance->lastHeadPosition = 0.5f;
    instance->headPosition = 1.5f;

    Sequence_ClearPendingEvents();
    SequenceInstance_QueueMessageEvents(instance, m_sequence, instance->elementID, 60.0f);
    SequenceInstance_QueueMomentEvents(instance, m_sequence, instance->elementID, 60.0f);
    Sequence_DispatchMessages();
    const std::string element = std::to_string(instance->elementID);
    // For each text the sequence hears before the object instance, and both hear a before b. The
    // moment is queued already but absent, since only its own dispatch calls it.
    EXPECT_EQ(s_log, (std::vector<std::string>{"sequence:sequence event/" + element + "/a",
                                               "instance:sequence event/" + element + "/a",
                                               "sequence:sequence event/" + element + "/b",
                                               "instance:sequence event/" + element + "/b"}));
    // The event map exists only during the dispatch; afterwards the id is back at -1.
    EXPECT_EQ(g_EventDataMapId, -1);
    Sequence_DispatchMoments();
    EXPECT_EQ(s_log.back(), "moment");
    EXPECT_EQ(s_lastSelf, instance);

    // The next update starts with empty lists.
    s_log.clear();
    Sequence_ClearPendingEvents();
    Sequence_DispatchMessages();
    Sequence_DispatchMoments();
    EXPECT_TRUE(s_log.empty());
}

TEST_F(SequenceEvents, AHeadThatPassedNoKeyQueuesNothing)
{
    CSequenceInstance* instance = Shown();
    // The head moves from 1.5 to 2.5, so the keys at frame 1 are already behind it. The instance
    // is shown in the room, so the silence comes from the head alone.
    instance->lastHeadPosition = 1.5f;
    instance->headPosition = 2.5f;
    Sequence_ClearPendingEvents();
    SequenceInstance_QueueMessageEvents(instance, m_sequence, instance->elementID, 60.0f);
    SequenceInstance_QueueMomentEvents(instance, m_sequence, instance->elementID, 60.0f);
    Sequence_DispatchMessages();
    Sequence_DispatchMoments();
    EXPECT_TRUE(s_log.empty());
}

TEST_F(SequenceEvents, SpriteSequenceMessagesCarryTheirIdUntilCleared)
{
    AddListener();
    // No element shows the sequence: only the instance hears.
    Sequence_QueueMessageEvents(m_sequence, 42, 60.0f, 1.0f, 1.0f, 0.0f, 2.0f);
    Sprite_DispatchSequenceMessages();
    // The 42 given when queueing comes back as element_id, and the type reads sprite event instead
    // of sequence event.
    EXPECT_EQ(s_log, (std::vector<std::string>{"instance:sprite event/42/a", "instance:sprite event/42/b"}));
    Sprite_ClearSequenceMessages();
    s_log.clear();
    Sprite_DispatchSequenceMessages();
    EXPECT_TRUE(s_log.empty());
}

TEST_F(SequenceEvents, StepMethodsRunOnPlayingInstancesOnly)
{
    m_sequence->SetMemberObject("event_step_begin", Method(Step), 0);
    // The same handler on a second slot shows that a step event does not run the create method as
    // well.
    m_sequence->SetMemberObject("event_create", Method(Step), 0);
    CSequenceInstance* playing = Shown();
    CSequenceInstance* paused = Shown();
    paused->paused = true;
    CSequenceInstance* finished = Shown();
    finished->finished = true;
    // Of the three instances in the room only the one neither paused nor finished may log.
    SequenceManager::PerformEvent(&m_room, EVENT_STEP, EVENT_STEP_BEGIN);
    EXPECT_EQ(s_log, (std::vector<std::string>{"step " + std::to_string(playing->id)}));
    s_log.clear();
    SequenceManager::PerformEvent(&m_room, EVENT_STEP, EVENT_STEP_NORMAL); // no method
    SequenceManager::PerformEvent(&m_room, EVENT_DRAW, 0);                 // no such event
    EXPECT_TRUE(s_log.empty());
    // An instance's own events run also while it is paused.
    SequenceManager::PerformInstanceEvent(paused, EVENT_CREATE, 0);
    EXPECT_EQ(s_log, (std::vector<std::string>{"step " + std::to_string(paused->id)}));
}
} // namespace

// The room's sequences hear an asynchronous event before the instances; of
// the dispatched subtypes only the system event has a sequence method.
TEST_F(SequenceEvents, AsyncEventsReachTheRoomsSequencesFirst)
{
    m_sequence->SetMemberObject("event_async_system", Method(AsyncSystem), 0);
    const int32_t object = AddObject();
    // The object listens to 65 as well, so an empty log for it means that the dispatch was refused
    // and not that nobody listened. The casts give the list one element type.
    for (int32_t subtype : {int32_t{EVENT_OTHER_SYSTEM_EVENT}, int32_t{EVENT_OTHER_HTTP}, int32_t{65}})
        AddEvent(object, EVENT_OTHER, subtype, InstanceAsync);
    PrepareEvents();
    AddInstance(object);
    Shown();
    struct Case
    {
        int32_t subtype;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {EVENT_OTHER_SYSTEM_EVENT, {"sequence", "instance"}},
        {EVENT_OTHER_HTTP, {"instance"}},
        {65, {}}, // not an asynchronous subtype that is dispatched
    };
    for (const Case& c : cases) {
        s_log.clear();
        Event_DispatchAsync(c.subtype);
        EXPECT_EQ(s_log, c.log) << c.subtype;
    }
}

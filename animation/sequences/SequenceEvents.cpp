/*
 * Collects the message and moment keys that sequence heads pass, and later turns them into script
 * calls. Queueing only records a key with its target: an element id for messages, the instance for
 * moments. Dispatching runs afterwards: a message becomes broadcasts to sequence methods and
 * listening instances, a moment a method call on its instance. Sprites have their own message list
 * with its own clear and dispatch. The same method-call helper also serves room and instance
 * events, whose methods are looked up by name in the sequence.
 */
#include "animation/sequences/SequenceEvents.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceManager.h"
#include "base/memory/MemoryManager.h"
#include "runtime/async/AsyncEventMaps.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/UncaughtException.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "world/objects/Event.h"
#include "world/objects/Run_Event.h"
#include "world/objects/Run_EventWalk.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Room_Table.h"

#include <cmath>

namespace
{
// A growable list of pairs, emptied (not freed) between uses.
template <typename Key, typename Target>
struct PendingList
{
    struct Entry
    {
        Key* key;
        Target target;
    };

    void Push(Key* key, Target target)
    {
        if (count == capacity)
        {
            // Doubles from 1, so pushes reallocate to room for 1, 2, 4, 8 and so on.
            capacity = capacity == 0 ? 1 : capacity * 2;
            MemoryManager::ReAllocInto(&items, sizeof(Entry) * static_cast<uint64_t>(capacity), __FILE__, __LINE__);
        }
        items[count++] = Entry{key, target};
    }
    void Free()
    {
        MemoryManager::Free(items);
        items = nullptr;
        count = 0;
        capacity = 0;
    }

    Entry* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

// Keys and instances are held as plain pointers that the lists do not own.
PendingList<CMessageEventKey, int32_t> s_messages;
PendingList<CMomentEventKey, CSequenceInstance*> s_moments;
PendingList<CMessageEventKey, int32_t> s_spriteMessages;

struct EventName
{
    int32_t type;
    int32_t subtype;
    const char* member;
};

constexpr EventName kRoomEvents[] = {
    {EVENT_STEP, EVENT_STEP_NORMAL, "event_step"},
    {EVENT_STEP, EVENT_STEP_BEGIN, "event_step_begin"},
    {EVENT_STEP, EVENT_STEP_END, "event_step_end"},
    {EVENT_OTHER, EVENT_OTHER_SYSTEM_EVENT, "event_async_system"},
    {EVENT_OTHER, EVENT_OTHER_BROADCAST_MESSAGE, "event_broadcast_message"},
};

constexpr EventName kInstanceEvents[] = {
    {EVENT_CREATE, 0, "event_create"},
    {EVENT_DESTROY, 0, "event_destroy"},
    {EVENT_CLEANUP, 0, "event_clean_up"},
    {EVENT_STEP, EVENT_STEP_NORMAL, "event_step"},
    {EVENT_STEP, EVENT_STEP_BEGIN, "event_step_begin"},
    {EVENT_STEP, EVENT_STEP_END, "event_step_end"},
};

template <size_t Count>
const char* MemberOf(const EventName (&table)[Count], int32_t type, int32_t subtype, bool anySubtype)
{
    // With anySubtype, create, destroy and clean-up match whatever the subtype, while step events
    // still need theirs to tell begin, normal and end apart.
    for (const EventName& e : table)
        if (e.type == type && (e.subtype == subtype || (anySubtype && e.type != EVENT_STEP)))
            return e.member;
    return nullptr;
}

// Calls a method value with the instance as self and no arguments; an
// exception that no script catches ends the game as in any event.
void CallMethod(ZqObjectBase* self, const RValue* member)
{
    if (member == nullptr || !JS_IsMethodValue(member))
        return;
    const RValue method = *member;
    auto* ref = static_cast<CScriptRef*>(method.pObj);
    // The method's bound self is replaced by 0 in the CScriptRef that the value points to, so the
    // change outlasts this call; the old value is released first.
    RValue_Destroy(&ref->m_boundSelf);
    RValue_FromReal(&ref->m_boundSelf, 0.0);
    RValue result = {};
    RValue_InitUnset(&result);
    try
    {
        Method_Call(self, &result, &method, 0, nullptr);
    }
    catch (const ZqTSLException& thrown)
    {
        HandleUncaughtException(thrown);
    }
    RValue_Destroy(&result);
}

// The speed of the head in frames per game frame.
float FramesPerStep(const CSequence& sequence, float fps)
{
    float speed = sequence.playbackSpeed;
    if (sequence.playbackSpeedType == SEQUENCE_FRAMES_PER_SECOND)
        speed /= fps;
    return speed;
}

// Finds the keys of the store that the head passed and hands each to add.
template <typename Add>
void QueuePassedKeys(const IKeyframeStore* store, const CSequence& sequence, float speed, float direction,
                     float previousHead, float head, bool wrapped, Add add)
{
    if (store == nullptr || store->count == 0)
        return;
    // The search gets the size of the speed and a direction, so a negative speed turns the
    // direction: speed -0.5 with direction 1 searches backwards with 1 / 0.5 = 2 steps per frame.
    const float d = speed < 0.0f ? -direction : direction;
    KeyframeRange range;
    if (!store->FindKeyframeRange(sequence.loopmode, 1.0f / std::fabs(speed), sequence.length, previousHead, head, d,
                                  range, true, wrapped))
        return;
    range.ForEach([&](int32_t i) { add(store->At(i)); });
}

float InstanceSpeed(const CSequenceInstance& instance, const CSequence& sequence, float fps)
{
    const float speed = FramesPerStep(sequence, fps);
    // A speedScale of 0 is ignored here, which keeps it from making the divisor in QueuePassedKeys
    // zero.
    return instance.speedScale != 0.0f ? speed * instance.speedScale : speed;
}

// One message broadcast: the sequences' "event_broadcast_message"
// methods, then every listening instance, with the map as event_data.
void BroadcastMessage(const char* eventType, int32_t elementId, const char* message)
{
    // Each pair is a name, a number and a text; the number counts where the text is null, as for
    // element_id.
    g_EventDataMapId = DsMap_CreateWithPairs(3, "event_type", 0.0, eventType, "element_id",
                                             static_cast<double>(elementId), nullptr, "message", 0.0,
                                             message != nullptr ? message : "");
    SequenceManager::PerformEvent(Run_CurrentRoom, EVENT_OTHER, EVENT_OTHER_BROADCAST_MESSAGE);
    const uint64_t pass = Run_TakeEventPass();
    Run_ForEachEventInstance(EVENT_OTHER, EVENT_OTHER_BROADCAST_MESSAGE, pass, [](CInstance* instance) {
        PerformInstanceEvent(instance, instance, EVENT_OTHER, EVENT_OTHER_BROADCAST_MESSAGE);
    });
    // Each broadcast ends by destroying its map, so a handler must not keep the id past the event.
    if (g_EventDataMapId >= 0)
    {
        DsMutex_Lock();
        DsMap_DestroyIndex(g_EventDataMapId);
        DsMutex_Unlock();
    }
    g_EventDataMapId = -1;
}

void DispatchMessages(PendingList<CMessageEventKey, int32_t>& list, const char* eventType)
{
    for (int32_t i = 0; i < list.count; ++i)
    {
        const CMessageEventKey* key = list.items[i].key;
        // A key with three texts makes three broadcasts, each with a map of its own.
        for (int32_t m = 0; m < key->eventCount; ++m)
            BroadcastMessage(eventType, list.items[i].target, key->events[m]);
    }
}

CSequenceInstance* PlayingInstanceOf(CRoom* room, int32_t elementId)
{
    const CLayerElement* element = Layer_FindElement(room, elementId, nullptr);
    if (element == nullptr || element->type != LAYER_ELEMENT_SEQUENCE)
        return nullptr;
    CSequenceInstance* instance =
        SequenceManager::GetInstance(static_cast<const CLayerSequenceElement*>(element)->instanceId);
    // An instance that finished in this step already counts as stopped, so it misses the
    // broadcasts dispatched afterwards, those from its own last keys included.
    return instance != nullptr && !instance->paused && !instance->finished ? instance : nullptr;
}
} // namespace

void SequenceInstance_QueueMessageEvents(CSequenceInstance* instance, CSequence* sequence, int32_t elementId,
                                         float fps)
{
    // Reads the head and direction as left by the loop mode, with lastHeadPosition from before the
    // advance; call it after those are set.
    QueuePassedKeys(sequence->messageEventKeyframes, *sequence, InstanceSpeed(*instance, *sequence, fps),
                    instance->headDirection, instance->lastHeadPosition, instance->headPosition, instance->wrapped,
                    [&](KeyframeBase* keyframe) {
                        // A keyframe holding no key queues nothing, and only its first key is
                        // used.
                        if (auto* key = static_cast<CMessageEventKey*>(keyframe->FirstKey()))
                            s_messages.Push(key, elementId);
                    });
}

void SequenceInstance_QueueMomentEvents(CSequenceInstance* instance, CSequence* sequence, int32_t, float fps)
{
    QueuePassedKeys(sequence->momentKeyframes, *sequence, InstanceSpeed(*instance, *sequence, fps),
                    instance->headDirection, instance->lastHeadPosition, instance->headPosition, instance->wrapped,
                    [&](KeyframeBase* keyframe) {
                        if (auto* key = static_cast<CMomentEventKey*>(keyframe->FirstKey()))
                            s_moments.Push(key, instance);
                    });
}

// The counterpart for heads whose positions the caller supplies instead of a CSequenceInstance:
// wrapped is always passed as false, and a speedFactor of 0 is ignored.
void Sequence_QueueMessageEvents(CSequence* sequence, int32_t id, float fps, float speedFactor, float direction,
                                 float previousHead, float head)
{
    float speed = FramesPerStep(*sequence, fps);
    if (speedFactor != 0.0f)
        speed *= speedFactor;
    QueuePassedKeys(sequence->messageEventKeyframes, *sequence, speed, direction, previousHead, head, false,
                    [&](KeyframeBase* keyframe) {
                        if (auto* key = static_cast<CMessageEventKey*>(keyframe->FirstKey()))
                            s_spriteMessages.Push(key, id);
                    });
}

void Sequence_ClearPendingEvents()
{
    // Leaves the sprite list alone, which Sprite_ClearSequenceMessages empties.
    s_messages.count = 0;
    s_moments.count = 0;
}

void Sequence_DispatchMessages()
{
    DispatchMessages(s_messages, "sequence event");
}

void Sequence_DispatchMoments()
{
    // The method comes from the key's "event" member, and a key without one is passed over. The
    // list stays filled until UpdateRoom clears it at its next start.
    for (int32_t i = 0; i < s_moments.count; ++i)
        CallMethod(s_moments.items[i].target, s_moments.items[i].key->FindMemberByName("event"));
}

void Sprite_DispatchSequenceMessages()
{
    // Does not empty the list, so without Sprite_ClearSequenceMessages the same messages would go
    // out again.
    DispatchMessages(s_spriteMessages, "sprite event");
}

void Sprite_ClearSequenceMessages()
{
    s_spriteMessages.count = 0;
}

void Sequence_FreeCaches()
{
    s_messages.Free();
    s_moments.Free();
    s_spriteMessages.Free();
}

void SequenceManager::PerformEvent(CRoom* room, int32_t type, int32_t subtype)
{
    // An event outside the table ends the call before the room's elements are walked.
    const char* member = MemberOf(kRoomEvents, type, subtype, false);
    if (member == nullptr || room == nullptr)
        return;
    // By index: a method may add or remove elements.
    for (size_t i = 0; i < room->m_sequenceElements.size(); ++i)
    {
        // Looked up anew for each element, so one that an earlier method paused or removed is left
        // out.
        CSequenceInstance* instance = PlayingInstanceOf(room, room->m_sequenceElements[i]);
        if (CSequence* sequence = instance != nullptr ? instance->Sequence() : nullptr)
            CallMethod(instance, sequence->FindMemberByName(member));
    }
}

// Unlike PerformEvent this does not ask whether the instance is playing, so a paused or finished
// one still gets its event.
void SequenceManager::PerformInstanceEvent(CSequenceInstance* instance, int32_t type, int32_t subtype)
{
    const char* member = MemberOf(kInstanceEvents, type, subtype, true);
    CSequence* sequence = instance != nullptr ? instance->Sequence() : nullptr;
    if (member != nullptr && sequence != nullptr)
        CallMethod(instance, sequence->FindMemberByName(member));
}

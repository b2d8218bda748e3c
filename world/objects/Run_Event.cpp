#include "world/objects/Run_Event.h"

#include "runtime/registry/Run_NewRoom.h"
#include "world/rooms/Run_Room.h"
#include "base/console/ReportError.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/UncaughtException.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/CObject.h"
#include "world/objects/Event.h"

int32_t g_EventDepth = 0;

namespace
{
constexpr uint32_t kInstanceOutOfPlay = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;

bool IsInstance(const ZqObjectBase* object)
{
    return object != nullptr && object->m_objectKind == OBJECT_KIND_INSTANCE;
}

// EventAllowed while a room change is pending.
bool EventAllowedInRoomChange(ZqObjectBase* self, int32_t type)
{
    const bool persistent =
        Run_Room().isPersistent() ||
        (IsInstance(self) && (static_cast<CInstance*>(self)->m_instanceFlags & INSTANCE_PERSISTENT) != 0);
    if (!persistent)
        return false;
    return type == EVENT_CREATE || type == EVENT_DESTROY || type == EVENT_ALARM || type == EVENT_OTHER ||
           type == EVENT_PRE_CREATE;
}

// While a room change is pending only creation, destruction, alarms and other
// events run, and only for a persistent instance or in a persistent room.
// In line: the walks ask for every instance.
[[gnu::always_inline]] inline bool EventAllowed(ZqObjectBase* self, int32_t type)
{
    if (type == EVENT_CLEANUP)
        return g_ErrorRaised == 0;
    return g_NewRoom == ROOM_CHANGE_NONE || EventAllowedInRoomChange(self, type);
}

// Runs the event's code (run()) under the nesting guard, as the current
// (type, subtype) event. In line: the walks take it for every instance.
template <typename Run>
[[gnu::always_inline]] inline void RunGuarded(const CEvent* event, int32_t type, int32_t subtype, Run run)
{
    EventDepthScope depth;
    if (g_EventDepth > kEventMaxDepth) {
        ReportError("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
        return;
    }
    CurrentEventScope state(event->m_objectIndex, type, subtype);
    run();
}
} // namespace

void PerformEventRaw(ZqObjectBase* self, ZqObjectBase* other, int32_t objectIndex, int32_t type, int32_t subtype)
{
    CObject* object = Object_Find(objectIndex);
    if (object == nullptr)
        return;
    if (CEvent* event = object->GetEvent(type, subtype))
        Event_Run(event, self, other, type, subtype);
}

void Event_Run(CEvent* event, ZqObjectBase* self, ZqObjectBase* other, int32_t type, int32_t subtype)
{
    RunGuarded(event, type, subtype, [=] { event->Execute(self, other); });
}

void PerformEvent(ZqObjectBase* self, ZqObjectBase* other, int32_t objectIndex, int32_t type, int32_t subtype)
{
    if (!IsInstance(self))
        ReportError("Attempt to dispatch event on non-instance object");
    if (!Run_Room().hasRoom())
        return;
    if (!EventAllowed(self, type))
        return;
    PerformEventRaw(self, other, objectIndex, type, subtype);
}

void PerformInstanceEvent(CInstance* self, CInstance* other, int32_t type, int32_t subtype)
{
    if (self == nullptr)
        return;
    RunEndingOnUncaught([=] { PerformEvent(self, other, self->m_objectIndex, type, subtype); });
}

ObjectEventRun::ObjectEventRun(CObject* object, int32_t type, int32_t subtype)
    : m_event(object->GetEvent(type, subtype)),
      m_code(m_event != nullptr ? m_event->m_pCode : nullptr),
      m_version(g_ObjectEventsVersion),
      m_objectIndex(object->m_index),
      m_type(type),
      m_subtype(subtype),
      m_room(Run_Room())
{}

[[gnu::always_inline]] inline bool ObjectEventRun::Hold()
{
    if (m_held)
        return true;
    if (g_EventDepth + 1 > kEventMaxDepth)
        return false;
    m_held.emplace(m_event->m_objectIndex, m_type, m_subtype);
    return true;
}

void ObjectEventRun::RunTooDeep()
{
    RunEndingOnUncaught([this] { RunGuarded(m_event, m_type, m_subtype, [] {}); });
}

// The process ends on an escaped exception as RunEndingOnUncaught ends it,
// the state the guard set undone first, as its scope undoes it.
[[gnu::always_inline]] inline void ObjectEventRun::PerformOnHeld(CInstance* instance)
{
    try {
        m_event->ExecuteWithRelativeOff(instance, instance, m_code);
    } catch (const ZqTSLException& thrown) {
        m_held.reset();
        HandleUncaughtException(thrown);
    }
}

void ObjectEventRun::Perform(CInstance* instance)
{
    if (instance->m_objectIndex != m_objectIndex || g_ObjectEventsVersion != m_version) {
        m_held.reset();
        PerformInstanceEvent(instance, instance, m_type, m_subtype);
        return;
    }
    // PerformEvent's checks, in an order that makes no difference: none has
    // an effect.
    if (m_event == nullptr || !m_room.hasRoom() || !EventAllowed(instance, m_type))
        return;
    if (Hold())
        PerformOnHeld(instance);
    else
        RunTooDeep();
}

void PerformEventAll(int32_t type, int32_t subtype)
{
    const RunRoomAccess& room = Run_Room();
    if (g_NewRoom != ROOM_CHANGE_NONE || !room.hasRoom())
        return;
    for (CInstance* instance = room.activeHead(); instance != nullptr;) {
        // Taken first: the event may destroy its own instance.
        CInstance* next = room.activeNext(instance);
        if ((instance->m_instanceFlags & kInstanceOutOfPlay) == 0)
            PerformEvent(instance, instance, instance->m_objectIndex, type, subtype);
        instance = next;
    }
}

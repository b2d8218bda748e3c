/*
 * Runs object events on request from script or translated game code. Event_Inherited follows the
 * parent of the object whose event is running, while user events and event_perform share
 * PerformOwnEvent, which starts from self's own object and contains script exceptions.
 * Asynchronous events are posted with a map instead of being run on self. Event_RegisterBuiltins
 * adds the script names to the library.
 */
#include "world/builtins/Builtins_Event.h"

#include "base/console/ReportError.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/UncaughtException.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/CObject.h"
#include "world/objects/Event.h"
#include "world/objects/Run_Event.h"

namespace
{
// User event 3 is therefore Other event 13.
constexpr int32_t kUserEventBase = 10;

// An event of self's own object. Exceptions that leave it end there (they
// do not reach the calling script's try block).
void PerformOwnEvent(ZqObjectBase* self, ZqObjectBase* other, int32_t type, int32_t number)
{
    // A null self is quietly ignored, whereas a self of another kind is reported. Both checks must
    // come before the cast to CInstance.
    if (self == nullptr)
        return;
    if (self->m_objectKind != OBJECT_KIND_INSTANCE)
    {
        ReportError("Attempt to dispatch event on non-instance object");
        return;
    }
    try
    {
        PerformEvent(self, other, static_cast<CInstance*>(self)->m_objectIndex, type, number);
    }
    catch (const ZqTSLException& thrown)
    {
        HandleUncaughtException(thrown);
    }
}
} // namespace

// The search starts at the object that owns the running event, not at self's object. If it started
// at self's object, a parent event that itself calls event_inherited would be sent to the same
// parent again. Exceptions are not caught here, so they pass on to the caller.
void Event_Inherited(ZqObjectBase* self, ZqObjectBase* other)
{
    const CObject* owner = Object_Find(g_EventObjectIndex);
    if (owner == nullptr)
    {
        ReportError("Attempt to dispatch event on non-instance object");
        return;
    }
    // The parent's map already holds its nearest ancestor's event, so the
    // chain climbs one defining ancestor per call.
    PerformEvent(self, other, owner->m_parentIndex, g_EventType, g_EventSubtype);
}

// The largest n, 2147483647, wraps to event number -2147483639.
void Event_User(ZqObjectBase* self, ZqObjectBase* other, int32_t n)
{
    // No range check: any n is dispatched (wrapping rather than overflowing).
    const auto number = static_cast<int32_t>(static_cast<uint32_t>(n) + kUserEventBase);
    PerformOwnEvent(self, other, EVENT_OTHER, number);
}

void F_EventInherited(RValue&, ZqObjectBase* self, ZqObjectBase* other, int, RValue*)
{
    Event_Inherited(self, other);
}

void F_EventPerform(RValue&, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    const int32_t type = Arg_GetInt32(args, 0);
    PerformOwnEvent(self, other, type, Arg_GetInt32(args, 1));
}

void F_EventPerformAsync(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t subtype = Arg_GetInt32(args, 0);
    // Script gives the subtype first and the map second; the call takes them the other way round.
    Async_PostMapEvent(Arg_GetInt32(args, 1), subtype);
}

void F_EventUser(RValue&, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    Event_User(self, other, Arg_GetInt32(args, 0));
}

// Runs the event as the named object has it, with self and other unchanged. Unlike event_perform,
// it neither checks that self is an instance nor catches exceptions.
void F_EventPerformObject(RValue&, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    const int32_t object = Arg_GetInt32(args, 0);
    const int32_t type = Arg_GetInt32(args, 1);
    PerformEvent(self, other, object, type, Arg_GetInt32(args, 2));
}

// The number in each row matches the arguments its handler reads.
void Event_RegisterBuiltins()
{
    const LibraryBuiltinRow rows[] = {
        {"event_inherited", F_EventInherited, 0},
        {"event_perform", F_EventPerform, 2},
        {"event_perform_async", F_EventPerformAsync, 2},
        {"event_user", F_EventUser, 1},
        {"event_perform_object", F_EventPerformObject, 3},
    };
    Library_AddRows(rows);
}

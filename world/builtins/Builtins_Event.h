// Running object events from script: the parent's version of the running
// event, an object's event on self, user events and posted asynchronous
// events. Translated game code calls the inherited and user events directly.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_EventInherited);
LIBRARY_BUILTIN(F_EventPerform);
LIBRARY_BUILTIN(F_EventPerformAsync);
LIBRARY_BUILTIN(F_EventUser);
LIBRARY_BUILTIN(F_EventPerformObject);

// Runs, on self, the running event as the parent of the object that owns
// the running code has it (its own or its nearest ancestor's); nothing when
// there is no parent. Outside any event it is the script error "Attempt to
// dispatch event on non-instance object".
void Event_Inherited(ZqObjectBase* self, ZqObjectBase* other);
// User event n of self's object: Other event number n + 10, any n.
void Event_User(ZqObjectBase* self, ZqObjectBase* other, int32_t n);

// event_inherited, event_perform, event_perform_async, event_user,
// event_perform_object.
void Event_RegisterBuiltins();

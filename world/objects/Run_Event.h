// Raising object events: the checked dispatch every event stage uses and its
// nesting guard; it sets the current-event state of
// runtime/code/CurrentEvent.h.
#pragma once

#include <cstdint>

class CInstance;
class ZqObjectBase;

// Nested dispatches under way.
extern int32_t g_EventDepth;

constexpr int32_t kEventMaxDepth = 32;

void PerformEvent(ZqObjectBase* self, ZqObjectBase* other, int32_t objectIndex, int32_t type, int32_t subtype);
// The lookup, depth guard and current-event bookkeeping without the instance
// and room-change checks (event_inherited, asynchronous events).
void PerformEventRaw(ZqObjectBase* self, ZqObjectBase* other, int32_t objectIndex, int32_t type, int32_t subtype);
// Dispatches with self's own object; an uncaught script exception ends the
// process.
void PerformInstanceEvent(CInstance* self, CInstance* other, int32_t type, int32_t subtype);
// Every live instance of the room, each as its own self and other.
void PerformEventAll(int32_t type, int32_t subtype);

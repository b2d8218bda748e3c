// The keyboard and mouse event stages of the update pass: the step's input
// snapshot turned into Keyboard, Key Press, Key Release and Mouse events.
#pragma once

#include <cstdint>

// Keyboard, Key Press and Key Release for keys 8 .. 255, then no-key (0) or
// any-key (1) of each.
void Event_DispatchKeyboard();
// Gestures, then the mouse events of device 0.
void Event_DispatchMouse();
// The event on every live instance of the objects that have it, without a
// position test.
void Event_DispatchSubtype(int32_t type, int32_t subtype);
// Mouse (6/subtype) on every live instance of the objects that have it.
void Event_DispatchMouseSubtype(int32_t subtype);
// Mouse (6/subtype) on the live instances under the mouse event position.
void Event_DispatchMouseLocal(int32_t subtype);
// Re-evaluates hover states, then Mouse Enter and Mouse Leave.
void Event_DispatchMouseEnterLeave();

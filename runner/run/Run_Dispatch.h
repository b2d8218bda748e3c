// Per-frame dispatchers: each walks the objects that have an event and, for
// each, that object's instances, raising the event on the instances that
// were alive when the pass began.
#pragma once

#include <cstdint>

class CInstance;

// Step (3/subtype): 1 begin, 0 normal, 2 end.
void Event_DispatchStep(int32_t subtype);
// Counts every instance's alarms down and raises those that reach 0.
void Event_DispatchAlarms();
// Runs the moments that each running timeline passes in this step and moves
// its position on.
void Event_DispatchTimelines();
// Outside Room (once per exit) and Intersect Boundary (every step while it
// holds) against the current room's edges, then the view events.
void Event_DispatchBoundary();
// Other (7/subtype) for an asynchronous subtype (60 to 80, except 65 and 76
// to 79, which other paths deliver).
void Event_DispatchAsync(int32_t subtype);

// The legacy joystick events: Mouse (6/16 .. 43) from joysticks 1 and 2, only
// when some object has one of them.
void Event_DispatchJoystick();
// Re-reads which joysticks are present (device changes).
void Joystick_DetectPresence();

// Whether the instance has a sprite or mask; its box is brought up to date
// when it has.
bool Event_InstanceHasShape(CInstance* instance);

// Gesture recognition, run first in every mouse event stage: taps, double
// taps, drags and flicks of each device's button 1, pinches and rotations of
// two touches, delivered as Gesture events to the instances under them and
// to every instance that listens globally.
#pragma once

#include <cstdint>

void Gesture_Process();
void Gesture_DetectPinches(int64_t now);
void Gesture_DetectRotations(int64_t now);
void Gesture_DispatchEvents();
// Shutdown: every gesture, touch history and queued event goes, and the
// handler count is taken again at the next start.
void Gesture_Clear();

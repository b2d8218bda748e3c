// Gesture recognition, run first in every mouse event stage. Gestures are not
// recognised yet: it does nothing.
#pragma once

void Gesture_Process();

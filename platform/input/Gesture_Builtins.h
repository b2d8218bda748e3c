// The gesture settings builtins (drag, tap, pinch and rotate thresholds).
#pragma once

// Adds the setters, then the getters. Gesture recognition is not built yet,
// so nothing is added for now.
void Gesture_RegisterBuiltins();

// The gesture settings builtins (drag, tap, pinch and rotate thresholds).
#pragma once

// Adds the eleven setters, then the eleven getters.
void Gesture_RegisterBuiltins();

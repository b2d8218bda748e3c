// The thresholds of gesture recognition: times in microseconds, distances in
// inches, speeds in inches per second, angles in degrees.
#pragma once

#include <cstdint>

struct GestureSettings
{
    int64_t dragTime = 160000;
    float dragDistance = 0.1f;
    float flickSpeed = 2.0f;
    int64_t doubleTapTime = 100000;
    float doubleTapDistance = 0.1f;
    float pinchDistance = 0.1f;
    float pinchAngleTowards = 45.0f;
    float pinchAngleAway = 45.0f;
    float pinchOppositionAngle = 45.0f; // no builtin sets it
    float rotateAngle = 5.0f;
    int64_t rotateTime = 160000;
    bool tapCount = true;
};

extern GestureSettings g_GestureSettings;

// The four corners in room space of what a camera sees.
#pragma once

#include <cstdint>

// Corners left-top, right-top, right-bottom, left-bottom as x, y pairs; false
// when the camera does not exist.
bool Camera_GetViewCorners(int32_t cameraId, float corners[8]);

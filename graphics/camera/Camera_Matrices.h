// A camera's matrices as other modules read them, rebuilt first when the
// camera is dirty.
#pragma once

#include <cstdint>

// Row-major 4 x 4 matrices (m[row * 4 + column]); false when no camera has
// that id.
bool Camera_GetViewProjection(int32_t cameraId, float matrix[16]);
bool Camera_GetInvViewProjection(int32_t cameraId, float matrix[16]);

// Setting up a 2D view on a camera, with a small cache of built cameras so
// that the same view in later frames copies its matrices instead of
// rebuilding them, and the default camera used for full-window and
// whole-room drawing.
#pragma once

class CCamera;

constexpr int CAMERA_CACHE_SIZE = 16;

// Sets the camera to the view (x, y, w, h, angle) and applies it; a camera
// that is not 2D gets a perspective view built directly.
void CCamera_SetupView2D(float x, float y, float w, float h, float angle, CCamera* camera);
// Sets the default camera to that view and makes it active; returns the
// camera that was active before.
CCamera* View_SetupDefaultCamera(float x, float y, float w, float h, float angle);
// Creates the default camera and remembers its id (game-data load).
void Camera_CreateDefault();

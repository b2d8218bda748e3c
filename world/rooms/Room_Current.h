// The current room as the run loop and the layers below the rooms use it:
// size, speed, persistence, its views and the per-step room upkeep. Without
// a current room the size and speed read as 0, the room is not persistent,
// no view is shown and the upkeep does nothing.
#pragma once

#include <cstdint>

int32_t Room_GetWidth();
int32_t Room_GetHeight();
int32_t Room_GetSpeed();
void Room_SetSpeed(int32_t speed);
bool Room_IsPersistent();
// The view being drawn or updated (view_current).
int32_t Room_GetCurrentView();
// Whether view n (0 .. 7) is shown and draws to the application surface.
bool Room_ViewOnSurface(int32_t n);
// The camera id of view n (0 .. 7); -1 for none.
int32_t Room_ViewCamera(int32_t n);
// Per-step upkeep of layer offsets and layer element animation.
void Room_StepLayers();
// Moves (de)activated instances between the active and inactive lists.
void Room_UpdateActiveLists();
// Runs deferred clean-ups and frees the destroyed instances.
void Room_RemoveDeadInstances();
// Adds each legacy background's speed to its position.
void Room_ScrollBackgrounds();

// The current room as the run loop uses it: speed, persistence and the
// per-step room upkeep. Without a current room the speed reads as 0, the
// room is not persistent and the upkeep does nothing.
#pragma once

#include <cstdint>

int32_t Room_GetSpeed();
void Room_SetSpeed(int32_t speed);
bool Room_IsPersistent();
// Per-step upkeep of layer offsets and layer element animation.
void Room_StepLayers();
// Moves (de)activated instances between the active and inactive lists.
void Room_UpdateActiveLists();
// Runs deferred clean-ups and frees the destroyed instances.
void Room_RemoveDeadInstances();
// Adds each legacy background's speed to its position.
void Room_ScrollBackgrounds();

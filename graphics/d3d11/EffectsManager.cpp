/*
 * Empty entry points: calling them changes no state.
 */
#include "graphics/d3d11/EffectsManager.h"

void EffectsManager::Init() {}

void EffectsManager::RoomHook(const char*) {}

void EffectsManager::Shutdown() {}

void EffectsManager::StepLayers() {}

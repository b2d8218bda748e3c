// How a camera finds the instance it follows. The objects install theirs at
// start-up; by default a target names no instance and the camera stays.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>

class CInstance;

// Installed by LayerHooks_Views() (runner/layerhooks/LayerHooks_Views.cpp).
struct CameraTarget
{
    // The live instance a target names (an object index or an instance id),
    // else null.
    CInstance* (*followedInstance)(int32_t target) = [](int32_t) -> CInstance* { return nullptr; };
};

// The instance a camera or view follows; the axis rules are the cameras'.
#pragma once

#include "graphics/camera/Camera_FollowAxis.h"

#include <cstdint>

class CInstance;

// The instance a target names: below 100000 the oldest live instance of
// that object or its descendants, else the live instance with that id.
CInstance* Camera_FollowedInstance(int32_t target);

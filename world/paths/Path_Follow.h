// Instances on paths: starting a path, and moving along it each step by the
// path speed times the speed factor at the instance's place, with the path
// placed, scaled and turned about where it started, and its end action
// applied at either end.
#pragma once

#include <cstdint>

class CInstance;

enum PathEndAction : int32_t
{
    PATH_END_STOP = 0,
    PATH_END_RESTART = 1,
    PATH_END_CONTINUE = 2,
    PATH_END_REVERSE = 3,
};

// A negative path only clears the index. A path that does not exist, has no
// length, or a negative scale leaves the instance without a path. Relative:
// the path starts where the instance stands; else the instance is put on it.
void Instance_StartPath(CInstance* instance, int32_t path, float speed, float scale, float orientation, bool relative,
                        int32_t endAction);
// One step along the path; true when an end was reached with a speed.
bool Instance_FollowPath(CInstance* instance);

// The runner's internal instances (one for the room layers, one for the
// cameras), which the collector keeps alive while a room is current.
#pragma once

#include <cstdint>

class ZqObjectBase;

constexpr int32_t RUNNER_INTERNAL_INSTANCE_MAX = 2;

// Writes the internal instances that exist while a room is current into
// out (room for RUNNER_INTERNAL_INSTANCE_MAX) and returns their count.
int32_t Runner_InternalInstances(ZqObjectBase** out);

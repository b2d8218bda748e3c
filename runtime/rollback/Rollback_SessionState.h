// The state of a rollback session that the rest of the runner consults:
// managed objects are read-only while the session says so.
#pragma once

#include <cstdint>

struct RollbackSessionState
{
    uint8_t running = 0;        // a rollback game is running
    int32_t readOnlyDepth = 0;  // above 0: managed objects may not change
    char readOnlyReason[256] = "No error";
    // Set when a rollback game is created or joined: scripts may not reseed
    // the random generator, which every peer must run in step.
    uint8_t seedLocked = 0;
};

extern RollbackSessionState g_RollbackSessionState;

// Collects the mixer sources whose voices finished, so that the runner's
// tick can post the playback-ended events on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>

class EndOfPlaybackManager
{
public:
    // The sources that ran out of data in one advance pass, in the order
    // found (device thread).
    void QueueEnded(const uint32_t* sourceIds, size_t count);
};

extern EndOfPlaybackManager g_EndOfPlaybackManager;

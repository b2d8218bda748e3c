// Joins the device thread, where sources run out of data, and the main
// thread, where voices are stopped and events may be posted: it remembers
// which voice plays on which source and posts one playback-ended event per
// finished voice during the runner's tick.
#pragma once

#include "base/threads/Mutex.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>

class EndOfPlaybackManager
{
public:
    // Main thread: a voice started on the source.
    void Register(uint32_t sourceId, int32_t voiceId, int32_t assetId);
    // Main thread: the source's newest voice was stopped.
    void MarkStopped(uint32_t sourceId);
    // Device thread: the sources that ran out of data in one advance pass,
    // in the order found.
    void QueueEnded(const uint32_t* sourceIds, size_t count);
    // Main thread: posts the finished voices' events, oldest first.
    void PostEvents();
    // Main thread: every registered voice becomes a stopped event for the
    // next PostEvents; everything else is forgotten.
    void StopAll();
    // Shutdown: forgets every record and every event not yet posted.
    void Clear();

private:
    struct Playback
    {
        int32_t voiceId;
        int32_t assetId;
        uint8_t wasStopped;
    };

    // Appends the source to pending while it has more records than pending
    // entries; the lock is held.
    bool MarkPending(uint32_t sourceId);

    std::map<uint32_t, std::deque<Playback>> m_playbacks;
    std::deque<uint32_t> m_pending;
    std::deque<Playback> m_outgoing;
    Mutex m_lock{"EndOfPlaybackManager Mutex"};
};

extern EndOfPlaybackManager g_EndOfPlaybackManager;

/*
 * Each source has a queue of voice records, and m_pending names a source once for each of its
 * records that has finished. Register adds records, MarkStopped and QueueEnded add pending entries
 * from their two threads, and PostEvents takes the oldest record of the source for each entry.
 * Finished records pass through m_outgoing, from which the events are posted. The mutex guards the
 * queues and the pending list.
 */
#include "audio/mixer/EndOfPlaybackManager.h"

#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <algorithm>

EndOfPlaybackManager g_EndOfPlaybackManager;

namespace
{
constexpr int32_t kAudioPlaybackEndedEvent = 80;
const char* const kNoText = nullptr; // the pair holds a number
}

bool EndOfPlaybackManager::MarkPending(uint32_t sourceId)
{
    const size_t records = m_playbacks[sourceId].size();
    const auto pending = static_cast<size_t>(std::count(m_pending.begin(), m_pending.end(), sourceId));
    // A source is never pending more often than it has records, so PostEvents can pop a front
    // record without testing for an empty queue. If the device thread has already queued a
    // source's one record, a later MarkStopped adds nothing and the voice counts as ended by
    // itself.
    if (pending >= records)
        return false;
    m_pending.push_back(sourceId);
    return true;
}

void EndOfPlaybackManager::Register(uint32_t sourceId, int32_t voiceId, int32_t assetId)
{
    m_lock.Lock();
    m_playbacks[sourceId].push_back(Playback{voiceId, assetId, 0});
    m_lock.Unlock();
}

void EndOfPlaybackManager::MarkStopped(uint32_t sourceId)
{
    m_lock.Lock();
    std::deque<Playback>& queue = m_playbacks[sourceId];
    const bool marked = MarkPending(sourceId);
    if (marked)
        queue.back().wasStopped = 1;
    m_lock.Unlock();
}

void EndOfPlaybackManager::QueueEnded(const uint32_t* sourceIds, size_t count)
{
    m_lock.Lock();
    for (size_t i = 0; i < count; ++i)
        MarkPending(sourceIds[i]);
    m_lock.Unlock();
}

void EndOfPlaybackManager::PostEvents()
{
    m_lock.Lock();
    for (uint32_t sourceId : m_pending) {
        std::deque<Playback>& queue = m_playbacks[sourceId];
        m_outgoing.push_back(queue.front());
        queue.pop_front();
    }
    m_pending.clear();
    m_lock.Unlock();
    // Posting runs without the lock, so the device thread does not wait on it.
    for (const Playback& p : m_outgoing) {
        const int32_t map = DsMap_CreateWithPairs(3, "sound_id", static_cast<double>(p.voiceId), kNoText, "asset_id",
                                                  static_cast<double>(p.assetId), kNoText, "was_stopped",
                                                  static_cast<double>(p.wasStopped), kNoText);
        Async_PostMapEvent(map, kAudioPlaybackEndedEvent);
    }
    m_outgoing.clear();
}

void EndOfPlaybackManager::StopAll()
{
    m_lock.Lock();
    for (auto& [sourceId, queue] : m_playbacks)
        for (Playback p : queue) {
            // A voice whose end was already pending is reported as stopped too.
            p.wasStopped = 1;
            m_outgoing.push_back(p);
        }
    m_playbacks.clear();
    m_pending.clear();
    m_lock.Unlock();
}

void EndOfPlaybackManager::Clear()
{
    m_lock.Lock();
    m_playbacks.clear();
    m_pending.clear();
    m_outgoing.clear();
    m_lock.Unlock();
}
